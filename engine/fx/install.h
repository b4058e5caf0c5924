#pragma once
// The effects module in a context: the component types templates can name
// (ParticleEmitter, ParticleRenderer). Emitters run in their own hooks.

namespace engine {
class Context;
}

namespace engine::fx {

void install(Context& context);

}  // namespace engine::fx
