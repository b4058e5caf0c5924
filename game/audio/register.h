#pragma once
// Registers the audio subsystem's behaviours so that templates can name them.

namespace engine {
class ComponentRegistry;
}

namespace town {

void registerAudioComponents(engine::ComponentRegistry& registry);

}  // namespace town
