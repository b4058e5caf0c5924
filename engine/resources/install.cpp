/*
 * Puts a Resources loader into the context and gives the scenes a callback that builds a scene
 * from its template. The callback looks the loader up on each call and returns false, building
 * nothing, when loader or template is absent.
 */
#include "engine/resources/install.h"

#include <memory>
#include <string>

#include "engine/core/context.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"

namespace engine::resources {

Resources& install(Context& context, std::filesystem::path root) {
    auto& resources =
        context.setSingle(std::make_shared<Resources>(std::move(root), context.log()));
    context.scenes().setSceneLoader([](Context& c, const std::string& name) {
        auto* loader = c.findSingle<Resources>();
        auto scene = loader ? loader->objectTemplate("Scenes/" + name) : nullptr;
        if (!scene) return false;
        buildScene(c, *scene);
        return true;
    });
    return resources;
}

}  // namespace engine::resources
