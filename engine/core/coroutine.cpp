#include "engine/core/coroutine.h"

namespace engine {

WaitAwaiter waitSeconds(double seconds) {
    WaitState s;
    s.kind = WaitKind::Seconds;
    s.until = seconds;  // relative; the scheduler turns it into an absolute time
    return {std::move(s)};
}

WaitAwaiter nextFrame() { return {WaitState{WaitKind::NextFrame, 0, {}, {}}}; }
WaitAwaiter endOfFrame() { return {WaitState{WaitKind::EndOfFrame, 0, {}, {}}}; }

WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {WaitState{WaitKind::Condition, 0, std::move(condition), {}}};
}

Coroutine::ChildAwaiter Coroutine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

void Coroutine::ChildAwaiter::await_suspend(Coroutine::Handle parent) {
    // The scheduler notices the Child wait, takes the child frame out of
    // `pendingChild` and starts it under the parent's owner.
    auto handle = child.release();
    WaitState s;
    s.kind = WaitKind::Child;
    s.childDone = handle.promise().done;
    parent.promise().wait = std::move(s);
    parent.promise().pendingChild = handle;
}

}  // namespace engine
