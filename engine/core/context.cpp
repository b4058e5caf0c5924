/*
 * Drives a frame through a fixed sequence of stages and keeps the lists that the stages work on.
 * Behaviours, pending starts and pending destructions are held as handles that are checked for
 * null at each use, so hooks may create and destroy objects while a list is being walked.
 * Destruction is only queued when asked for and is carried out by runDestroyFlush(), once before
 * rendering and once at the end of the frame.
 */
#include "engine/core/context.h"

#include <cassert>

#include "engine/core/lifecycle.h"
#include "engine/core/object.h"

namespace engine {

namespace {
// One pointer per thread, so making a context current affects only the calling thread.
thread_local Context* currentContext = nullptr;

void runHooks(const std::vector<FrameHooks::Hook>& hooks) {
    // Copy: a hook may register further hooks.
    auto copy = hooks;
    for (const auto& hook : copy) hook();
}
}  // namespace

Context::Context(std::uint32_t seed)
    : random_(seed), scheduler_(clock_), scenes_(*this), previous_(currentContext) {
    currentContext = this;
}

Context::~Context() {
    // Scene objects go first, while the single instances still exist.
    scenes_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    behaviours_.clear();
    startQueue_.clear();
    // singleOrder_ still holds a reference to each instance, so this clear destroys none; the loop
    // below then lets them go newest first.
    singles_.clear();
    while (!singleOrder_.empty()) singleOrder_.pop_back();
    if (currentContext == this) currentContext = previous_;
}

Context& Context::current() {
    assert(currentContext && "no engine context is current");
    return *currentContext;
}

bool Context::hasCurrent() { return currentContext != nullptr; }

void Context::trackBehaviour(Behaviour& behaviour) { behaviours_.emplace_back(&behaviour); }

void Context::queueStart(Behaviour& behaviour) {
    behaviour.startQueued_ = true;
    startQueue_.emplace_back(&behaviour);
}

void Context::queueDestroy(Object& object) { destroyQueue_.push_back(object.handle()); }

void Context::queueDestroy(Component& component) {
    componentDestroyQueue_.emplace_back(&component);
}

template <class Fn>
void Context::forEachLiveBehaviour(Fn&& fn) {
    // Behaviours registered during the walk wait for the next frame.
    const std::size_t count = behaviours_.size();
    // Walks by index, because a hook may add behaviours and reallocate the vector, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].get();
        if (!b || !b->hasStarted() || !b->isActiveAndEnabled()) continue;
        fn(*b);
    }
}

void Context::runStartPass() {
    // The size is read again each turn, so a behaviour queued by another's start() is handled in
    // this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (!b || b->started_) continue;
        b->startQueued_ = false;
        // Not active now: start waits until it is enabled again.
        if (!b->isActiveAndEnabled()) continue;
        // Set before the call, so a second queue entry for the same behaviour is skipped.
        b->started_ = true;
        b->start();
    }
    startQueue_.clear();
}

void Context::runPhysicsSteps() {
    // A scaled delta of 0.05 s on an empty accumulator owes two steps of 0.02 and carries 0.01
    // over to a later frame.
    const int steps = clock_.takeFixedSteps();
    for (int s = 0; s < steps; ++s) {
        // While this is set, deltaTime() returns the fixed step instead of the frame's delta.
        clock_.setInFixedStep(true);
        forEachLiveBehaviour([](Behaviour& b) { b.fixedUpdate(); });
        runHooks(hooks_.physicsStep);
        clock_.advanceFixedTime();
        clock_.setInFixedStep(false);
    }
}

void Context::runDestroyFlush() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Taking the list out first lets destruction hooks queue more without disturbing this
        // walk; the outer loop runs until both queues are empty.
        auto components = std::exchange(componentDestroyQueue_, {});
        for (auto& h : components) {
            if (Component* c = h.get()) Lifecycle::destroyComponentNow(*c);
        }
        auto objects = std::exchange(destroyQueue_, {});
        for (auto& h : objects) {
            if (Object* o = h.get()) Lifecycle::destroyTreeNow(*o);
        }
    }
    // Dead handles are removed here, between the frame's walks, so the indexes used there stay
    // valid.
    std::erase_if(behaviours_, [](const Handle<Behaviour>& h) { return !h; });
}

void Context::runFrame(double unscaledDelta) {
    Context* outer = std::exchange(currentContext, this);
    inFrame_ = true;
    clock_.beginFrame(unscaledDelta);

    setStage(FrameStage::Input);
    runHooks(hooks_.input);
    setStage(FrameStage::Start);
    runStartPass();
    setStage(FrameStage::Physics);
    runPhysicsSteps();
    setStage(FrameStage::UiEvents);
    runHooks(hooks_.uiEvents);
    setStage(FrameStage::Update);
    forEachLiveBehaviour([](Behaviour& b) { b.update(); });
    setStage(FrameStage::Coroutines);
    scheduler_.runFrameStep();
    setStage(FrameStage::Late);
    runHooks(hooks_.tweens);
    forEachLiveBehaviour([](Behaviour& b) { b.lateUpdate(); });
    setStage(FrameStage::Destroy);
    // Runs before the render hooks, so they no longer meet objects destroyed during the updates.
    runDestroyFlush();
    setStage(FrameStage::Render);
    runHooks(hooks_.render);
    setStage(FrameStage::EndOfFrame);
    scheduler_.runEndOfFrameStep();
    setStage(FrameStage::SceneLoad);
    if (scenes_.performPendingLoad()) runHooks(hooks_.afterSceneLoad);
    // Objects destroyed by end-of-frame coroutines go now, not a frame later.
    runDestroyFlush();

    setStage(FrameStage::Idle);
    inFrame_ = false;
    // Gives the thread back to the context that was current before; if there was none, this one
    // stays current.
    currentContext = outer ? outer : this;
}

void Context::sendApplicationPause(bool paused) {
    // Unlike the update walks, this one also reaches behaviours whose start() has not run yet.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].get();
        if (b && b->isActiveAndEnabled()) b->onApplicationPause(paused);
    }
}

}  // namespace engine
