/*
 * Hooks Input::sample() into the context once; a second hook would sample again and end one-frame
 * presses early.
 */
#include "engine/input/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "engine/input/input.h"

namespace engine::input {

void install(Context& context) {
    if (!firstInstall(context, "engine/input")) return;
    Input& input = context.single<Input>();
    context.hooks().input.push_back([&input] { input.sample(); });
}

}  // namespace engine::input
