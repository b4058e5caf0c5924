/*
 * Runs a start-up routine that passes two consent gates in turn; each gate's callback sets a
 * shared flag, which the routine polls once per frame.
 */
#include "game/ads/get_att.h"

#include <memory>

#include "engine/core/object.h"
#include "game/ads/ads_manager.h"
#include "game/host/att.h"
#include "game/host/zuno_user.h"

namespace town {

void GetATT::visitFields(engine::FieldVisitor& v) { v.visit("anim", anim); }

void GetATT::start() { startCoroutine(run()); }

engine::Coroutine GetATT::run() {
    // The flags are shared with the callbacks, which may outlive this routine.
    auto privacyAgreed = std::make_shared<bool>(false);
    ZunoUser::ShowPrivacyAtFirst([privacyAgreed] { *privacyAgreed = true; });
    // The loop yields before its first check, so a callback that fires inside the call above still
    // costs one frame.
    do {
        co_await engine::nextFrame();
    } while (!*privacyAgreed);

    auto attReady = std::make_shared<bool>(false);
    ATT::OnReady([attReady] { *attReady = true; });
    do {
        co_await engine::nextFrame();
    } while (!*attReady);

    if (engine::Object* target = anim.get()) target->setActive(true);
    AdsManager::Main().InitAdmob();
}

}  // namespace town
