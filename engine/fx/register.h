#pragma once
// Component types of the effects module, by their template names.

namespace engine {

class ComponentRegistry;

// ParticleEmitter, ParticleRenderer.
void registerFxComponents(ComponentRegistry& registry);

}  // namespace engine
