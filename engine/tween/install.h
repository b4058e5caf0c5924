#pragma once
// The tween module in a context: the context's tween manager in the tween
// step of the frame, hooked once however often this runs.

namespace engine {
class Context;
}

namespace engine::tween {

void install(Context& context);

}  // namespace engine::tween
