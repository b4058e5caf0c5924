/*
 * On start, a coroutine waits `time` seconds of game time, then destroys the object.
 */
#include "game/map/effect_lifetime.h"

#include "engine/core/object.h"

namespace town {

void EffectLifetime::start() { startCoroutine(expire()); }

engine::Coroutine EffectLifetime::expire() {
    co_await engine::waitSeconds(time);
    object().destroy();
}

}  // namespace town
