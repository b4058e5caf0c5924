#pragma once
// Registers the ads subsystem's behaviours so that scenes and templates can
// name them (the ads manager, the consent step, the review).

namespace engine {
class ComponentRegistry;
}

namespace town {

void registerAdsComponents(engine::ComponentRegistry& registry);

}  // namespace town
