#include "game/life/out_way.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/core/game_manager.h"
#include "game/life/animal_ai.h"

namespace town {

namespace {

constexpr float kSamePlace = 0.00001f;
constexpr engine::Vec2 kDownTheScreen{0, -1};

// The way out for an animal at `away` from the centre: away from it, or
// along the animal's heading (down the screen when it has none) when they
// stand on the same place.
engine::Vec2 wayOut(engine::Vec2 away, const AnimalAI& animal) {
    if (away.length() >= kSamePlace) return away * (1 / away.length());
    const engine::Vec2 heading{animal.moveX, animal.moveY};
    if (heading.length() >= kSamePlace) return heading * (1 / heading.length());
    return kDownTheScreen;
}

}  // namespace

void OutWay::visitFields(engine::FieldVisitor& v) { v.visit("startOut", startOut); }

void OutWay::start() {
    startOut = true;
    GameManager::Of(context()).clds.emplace_back(this);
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
    const engine::Vec2 step = wayOut({at.x - from.x, at.y - from.y}, *animal) * kPush;
    pushed.setPosition({at.x + step.x, at.y + step.y, at.z});
    animal->SetMoveOut();
}

}  // namespace town
