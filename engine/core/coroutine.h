#pragma once
// C++20 coroutines on the scaled game clock. A coroutine function returns
// Coroutine and waits with
//   co_await waitSeconds(s);   // game time (scaled clock)
//   co_await nextFrame();      // the coroutine step of the next frame
//   co_await endOfFrame();     // after rendering of this frame
//   co_await waitUntil(pred);  // checked once per frame in the coroutine step
//   co_await other();          // runs another coroutine to its end
// It is started on a behaviour (Behaviour::startCoroutine), runs at once up
// to its first wait, and ends with its owner: destroying or deactivating the
// owner's object destroys the coroutine frame without resuming it.

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Condition, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // Seconds: game time at which to resume
    std::function<bool()> condition;  // Condition
    std::shared_ptr<bool> childDone;  // Child: set when the awaited coroutine ends
};

class Coroutine {
  public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> pendingChild;  // set by `co_await child()`
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { reset(); }

    // Hands the frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // `co_await child()` inside another coroutine: the scheduler adopts the
    // child (same owner) and the parent waits until it has ended.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitable that records a wait in the awaiting coroutine's promise.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};

WaitAwaiter waitSeconds(double seconds);
WaitAwaiter nextFrame();
WaitAwaiter endOfFrame();
WaitAwaiter waitUntil(std::function<bool()> condition);

struct Coroutine::ChildAwaiter {
    Coroutine child;
    bool await_ready() const noexcept { return !child.valid(); }
    void await_suspend(Coroutine::Handle parent);
    void await_resume() const noexcept {}
};

}  // namespace engine
