#pragma once
// Every engine module installed (its components registered by name, its
// frame hooks added) in layer order, in one place, so that a run and an
// in-process test set up the same engine. The run's choices follow: the
// render backend, the sound device, and the resource loader as the source of
// sounds and animations.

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
