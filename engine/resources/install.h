#pragma once
// The resource loader in a context: the loader of the runtime asset folder
// at `root` as a context single, and the scene loader (scene NAME is the
// template "Scenes/NAME" whose "roots" become the scene). Like the platform,
// it takes the run's choice, the folder, with the context.

#include <filesystem>

namespace engine {
class Context;
class Resources;
}  // namespace engine

namespace engine::resources {

Resources& install(Context& context, std::filesystem::path root);

}  // namespace engine::resources
