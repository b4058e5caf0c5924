/*
 * Sorts the container's children by falling y each frame and writes the result back as sibling
 * indexes. RestAnimal takes a snapshot of the children and their count; update works from it and
 * takes a new one when the count differs. While sorting, posY[i] is the height of the animal at
 * sibling index i.
 */
#include "game/life/animal_controller.h"

#include "engine/core/object.h"
#include "game/core/game_manager.h"

namespace town {

void AnimalController::visitFields(engine::FieldVisitor& v) {
    v.visit("animals", animals);
    v.visit("animalCount", animalCount);
}

void AnimalController::RestAnimal() {
    animals.clear();
    for (const auto& child : object().children()) animals.push_back(child->handle());
    animalCount = static_cast<int>(object().childCount());
}

void AnimalController::start() {
    GameManager::Of(context()).animalController = engine::Handle<AnimalController>(this);
    RestAnimal();
}

void AnimalController::update() {
    if (static_cast<int>(object().childCount()) != animalCount) RestAnimal();
    posY.clear();
    for (const auto& handle : animals) {
        engine::Object* animal = handle.get();
        // One child replaced by another leaves the count unchanged, so a dead handle also renews
        // the list; sorting resumes next frame.
        if (!animal) {
            RestAnimal();
            return;
        }
        const float y = animal->transform().position().y;
        if (posY.empty()) {
            posY.push_back(y);
            animal->setAsFirstSibling();
            continue;
        }
        isInsert = false;
        for (std::size_t i = 0; i < posY.size(); ++i) {
            // Passing over equal heights keeps ties in list order. Heights 3, 1, 2 give 3, then 3
            // 1, then 3 2 1.
            if (posY[i] >= y) continue;
            posY.insert(posY.begin() + static_cast<std::ptrdiff_t>(i), y);
            animal->setSiblingIndex(static_cast<int>(i));
            isInsert = true;
            break;
        }
        if (!isInsert) {
            animal->setSiblingIndex(static_cast<int>(posY.size()));
            posY.push_back(y);
        }
    }
}

}  // namespace town
