#pragma once
// The parent area's components by name.

namespace engine {
class ComponentRegistry;
}

namespace town {

void registerParentComponents(engine::ComponentRegistry& registry);

}  // namespace town
