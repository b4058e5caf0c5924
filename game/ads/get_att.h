#pragma once
// GetATT: the start-up step that settles privacy consent and tracking
// consent before `anim` (the intro) is switched on and before the ads
// service starts. Its start routine waits, one frame at a time, first for
// ZunoUser.ShowPrivacyAtFirst's callback, then for ATT.OnReady's; then it
// activates `anim` and calls AdsManager.Main().InitAdmob(). Both callbacks
// run at once in this build, so that is two frames after the start. A
// callback that never comes leaves `anim` off and the ads uninitialised.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace town {

class GetATT : public engine::Behaviour {
    ENGINE_COMPONENT(GetATT)
  public:
    engine::Handle<engine::Object> anim;

    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    engine::Coroutine run();
};

}  // namespace town
