#include "game/life/out_way.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/core/game_manager.h"
#include "game/life/animal_ai.h"

namespace town {

void OutWay::visitFields(engine::FieldVisitor& v) { v.visit("startOut", startOut); }

void OutWay::start() {
    startOut = true;
    GameManager::Main().clds.emplace_back(this);
    startCoroutine(endStartPush());
}

engine::Coroutine OutWay::endStartPush() {
    co_await engine::waitSeconds(kStartPushTime);
    startOut = false;
}

void OutWay::onCollisionStay(engine::Collider& other) {
    AnimalAI* animal = other.object().getComponent<AnimalAI>();
    if (!animal || !(startOut || animal->moveout)) return;
    engine::Transform& pushed = animal->transform();
    const engine::Vec3 from = transform().position();
    const engine::Vec3 at = pushed.position();
    const engine::Vec2 away{at.x - from.x, at.y - from.y};
    const float distance = away.length();
    if (distance >= 0.00001f) {
        const engine::Vec2 step = away * (kPush / distance);
        pushed.setPosition({at.x + step.x, at.y + step.y, at.z});
    }
    animal->SetMoveOut();
}

}  // namespace town
