/*
 * Passes a trigger-stay call on to the AnimalAI on the other collider's own object; trigger
 * colliders and objects without one are ignored.
 */
#include "game/tiles/water_trigger.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/life/animal_ai.h"

namespace town {

void WaterTrigger::onTriggerStay(engine::Collider& other) {
    if (other.isTrigger) return;
    if (AnimalAI* animal = other.object().getComponent<AnimalAI>()) animal->SetInWater();
}

}  // namespace town
