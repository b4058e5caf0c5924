#pragma once
// OutWay: on the solid body of a placed object, it pushes animals out of
// it. During its first 0.1 s it pushes every animal it touches, and it
// keeps pushing an animal it has started to push for as long as they touch:
// 0.25 world units per physics step, away from its own centre. An animal
// standing right on the centre (a building placed on the cell an animal was
// just put on: both stand on the cell's anchor) goes the way it is walking,
// or down the screen when it stands still, so that it is out at once
// instead of hidden until it next walks. It lists itself in
// GameManager::clds.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace town {

class OutWay : public engine::Behaviour {
    ENGINE_COMPONENT(OutWay)
  public:
    static constexpr float kPush = 0.25f;
    static constexpr float kStartPushTime = 0.1f;

    bool startOut = false;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void onCollisionStay(engine::Collider& other) override;

  private:
    engine::Coroutine endStartPush();
};

}  // namespace town
