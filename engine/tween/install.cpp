#include "engine/tween/install.h"

#include "engine/core/context.h"
#include "engine/tween/tween_manager.h"

namespace engine {

void installTweens(Context& context) {
    if (!context.single<TweenManager>().markHooked()) return;
    context.hooks().tweens.push_back(
        [&context] { context.single<TweenManager>().update(context.clock().deltaTime()); });
}

}  // namespace engine
