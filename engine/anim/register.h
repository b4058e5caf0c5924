#pragma once
// Component types of the animation module, by their template names.

namespace engine {

class ComponentRegistry;

// Armature, ArmatureRenderer.
void registerAnimComponents(ComponentRegistry& registry);

}  // namespace engine
