#pragma once
// The engine context owns all process-wide state: the scene, the clock, the
// random generator, the log, the coroutine scheduler, the component registry
// and every service a module or the game keeps as a single instance
// (the game's single instances and static counters included). Destroying
// the context and making a new one is a fresh process as far as the engine
// and the game can tell; tests and headless runs rely on that.
//
// Context::current() is the context of the running frame loop; exactly one
// context is current at a time (ContextScope makes one current).

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/frame.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"

namespace engine {

class Behaviour;
class Object;

class Context {
  public:
    explicit Context(std::uint32_t seed = 1);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static Context& current();
    static bool hasCurrent();

    Log& log() { return log_; }
    GameClock& clock() { return clock_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    ComponentRegistry& registry() { return registry_; }
    FrameHooks& hooks() { return hooks_; }

    // Runs one frame of `unscaledDelta` seconds in the order of frame.h.
    void runFrame(double unscaledDelta);
    // Application pause and resume: the hook of every active behaviour.
    void sendApplicationPause(bool paused);

    // A single instance of T owned by the context, created on first use.
    template <class T>
    T& single() {
        auto key = std::type_index(typeid(T));
        auto it = singles_.find(key);
        if (it == singles_.end()) {
            auto instance = std::make_shared<T>();
            singleOrder_.push_back(instance);
            it = singles_.emplace(key, instance).first;
        }
        return *std::static_pointer_cast<T>(it->second);
    }
    // Installs a specific instance (for services that need constructor arguments).
    template <class T>
    T& setSingle(std::shared_ptr<T> instance) {
        singleOrder_.push_back(instance);
        singles_[std::type_index(typeid(T))] = instance;
        return *instance;
    }
    template <class T>
    T* findSingle() {
        auto it = singles_.find(std::type_index(typeid(T)));
        return it == singles_.end() ? nullptr : std::static_pointer_cast<T>(it->second).get();
    }

    // Lifecycle bookkeeping (used by Object and Lifecycle).
    void trackBehaviour(Behaviour& behaviour);
    void queueStart(Behaviour& behaviour);
    void queueDestroy(Object& object);
    void queueDestroy(Component& component);
    // Runs the start pass, the deferred destruction, etc. individually (tests, runner).
    void runStartPass();
    void runDestroyFlush();
    bool inFrame() const { return inFrame_; }
    FrameStage stage() const { return stage_; }

  private:
    void setStage(FrameStage stage) { stage_ = stage; }
    void runPhysicsSteps();
    template <class Fn>
    void forEachLiveBehaviour(Fn&& fn);

    Log log_;
    GameClock clock_;
    Random random_;
    Scheduler scheduler_;
    ComponentRegistry registry_;
    SceneManager scenes_;
    FrameHooks hooks_;
    std::vector<Handle<Behaviour>> behaviours_;
    std::vector<Handle<Behaviour>> startQueue_;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> singles_;
    std::vector<std::shared_ptr<void>> singleOrder_;
    Context* previous_ = nullptr;
    bool inFrame_ = false;
    FrameStage stage_ = FrameStage::Idle;
};

}  // namespace engine
