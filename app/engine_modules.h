#pragma once
// Every engine module's components registered by name and its frame hooks
// installed, in one place, so that a run and an in-process test set up the
// same engine. The modules that read assets (sounds, animations) are
// connected to the resource loader here.

namespace engine {
class Context;
class RenderBackend;
class Resources;
}  // namespace engine

namespace app {

enum class SoundOutput { Virtual, Device };

void installEngineModules(engine::Context& context, engine::RenderBackend& backend,
                          engine::Resources& resources, SoundOutput sound);

}  // namespace app
