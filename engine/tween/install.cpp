/*
 * Hooks a context's tween manager into its frame, advancing it by the clock's delta time;
 * firstInstall() turns repeat calls away.
 */
#include "engine/tween/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "engine/tween/tween_manager.h"

namespace engine::tween {

void install(Context& context) {
    if (!firstInstall(context, "engine/tween")) return;
    context.hooks().tweens.push_back(
        [&context] { context.single<TweenManager>().update(context.clock().deltaTime()); });
}

}  // namespace engine::tween
