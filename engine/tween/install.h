#pragma once
// Hooks the context's tween manager into the tween step of the frame.

namespace engine {

class Context;

// Safe to call more than once; the manager is hooked once.
void installTweens(Context& context);

}  // namespace engine
