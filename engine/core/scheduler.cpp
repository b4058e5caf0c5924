#include "engine/core/scheduler.h"

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

Scheduler::~Scheduler() {
    for (auto& e : entries_) {
        if (e.coroutine) e.coroutine.destroy();
    }
}

void Scheduler::start(Behaviour& owner, Coroutine::Handle coroutine) {
    Entry entry{Handle<Behaviour>(&owner), coroutine, false, clock_.frameCount()};
    entries_.push_back(std::move(entry));
    resume(entries_.size() - 1);
    if (depth_ == 0) collect();
}

bool Scheduler::ready(const Entry& e, bool endOfFrame) const {
    const WaitState& w = e.coroutine.promise().wait;
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            // A coroutine that waited for the next frame during this frame's
            // coroutine step must not resume again in the same step.
            return e.startedFrame < clock_.frameCount();
        case WaitKind::Seconds:
            return clock_.time() + 1e-7 >= w.until;
        case WaitKind::Condition:
            return !w.condition || w.condition();
        case WaitKind::Child:
            return !w.childDone || *w.childDone;
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

void Scheduler::resume(std::size_t index) {
    ++depth_;
    Coroutine::Handle h = entries_[index].coroutine;
    h.promise().wait = {};
    h.resume();
    --depth_;
    // Re-read the entry: the coroutine may have started others.
    Entry& e = entries_[index];
    e.startedFrame = clock_.frameCount();
    if (h.done()) {
        e.cancelled = true;
        return;
    }
    WaitState& w = h.promise().wait;
    if (w.kind == WaitKind::Seconds) w.until += clock_.time();
    if (w.kind == WaitKind::Child && h.promise().pendingChild) {
        Coroutine::Handle child = std::exchange(h.promise().pendingChild, {});
        Behaviour* owner = e.owner.get();
        if (!owner) {
            child.destroy();
            e.cancelled = true;
            return;
        }
        start(*owner, child);
    }
}

void Scheduler::runFrameStep() { runStep(false); }

void Scheduler::runEndOfFrameStep() { runStep(true); }

void Scheduler::runStep(bool endOfFrame) {
    // Coroutines started during the step wait for the next one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.cancelled) continue;
        Behaviour* owner = e.owner.get();
        if (!owner || !owner->object().activeInHierarchy()) {
            e.cancelled = true;
            continue;
        }
        if (ready(e, endOfFrame)) resume(i);
    }
    collect();
}

void Scheduler::stopOwnedBy(const Behaviour& owner) {
    for (auto& e : entries_) {
        if (e.cancelled) continue;
        Behaviour* o = e.owner.get();
        if (!o || o == &owner) e.cancelled = true;
    }
    if (depth_ == 0) collect();
}

void Scheduler::collect() {
    // Frames are destroyed only when no coroutine is running, so a coroutine
    // that deactivates its own object finishes its current step safely.
    std::erase_if(entries_, [](Entry& e) {
        if (!e.cancelled) return false;
        if (e.coroutine) e.coroutine.destroy();
        return true;
    });
}

std::size_t Scheduler::count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.cancelled ? 0 : 1;
    return n;
}

}  // namespace engine
