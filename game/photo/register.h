#pragma once
// Registers the town photo's behaviour so that the game screen can name it.

namespace engine {
class ComponentRegistry;
}

namespace town {

void registerPhotoComponents(engine::ComponentRegistry& registry);

}  // namespace town
