#pragma once
// AnimalController: on the container of the placed animals, it keeps them
// in drawing order by height. Every frame the children are re-ordered by
// descending y (an insertion sort over the list of animals), so that an
// animal lower on the map, drawn later, stands in front; animals of equal
// height keep their order. It registers as GameManager::animalController.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace town {

class AnimalController : public engine::Behaviour {
    ENGINE_COMPONENT(AnimalController)
  public:
    std::vector<engine::Handle<engine::Object>> animals;
    std::vector<float> posY;
    bool isInsert = false;
    int animalCount = 0;

    void visitFields(engine::FieldVisitor& v) override;

    // Rebuilds the list from the container's children, in child order.
    void RestAnimal();

    void start() override;
    void update() override;
};

}  // namespace town
