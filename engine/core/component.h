#pragma once
// Components and behaviours. A component belongs to exactly one scene object
// and lists its template-settable fields in visitFields(). A behaviour is a
// component with lifecycle hooks; the hooks run in the frame order stated in
// frame.h, and the rules about which hook sees what are:
//   awake      when the object first becomes active in the hierarchy; for an
//              instantiated tree, after the whole tree exists (references resolved);
//   onEnable   after awake and each time the behaviour becomes active and enabled;
//   start      once, in the start pass of the frame after creation (or of the
//              same frame's pass when created during it), before any update;
//   update / lateUpdate / fixedUpdate   while active and enabled, after start;
//   onDisable  when it stops being active and enabled (also before destruction);
//   onDestroy  at the end of the frame in which destruction was asked for,
//              only if awake ran.

#include <memory>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/handle.h"

namespace engine {

class Object;
class Transform;
class Context;
class Collider;
class Coroutine;

class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The registered type name (the class name for game behaviours).
    virtual std::string_view typeName() const = 0;
    // Every field a template can set, in declaration order.
    virtual void visitFields(FieldVisitor&) {}

    Object& object() const { return *owner_; }
    Transform& transform() const;
    Context& context() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Asks for this component alone to go at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

    std::shared_ptr<Component> sharedFromThis() { return shared_from_this(); }

  protected:
    Component() = default;
    virtual void onEnabledChanged() {}

  private:
    friend class Object;
    friend class Lifecycle;
    Object* owner_ = nullptr;  // the owner outlives its components
    bool enabled_ = true;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

class Behaviour : public Component {
  public:
    // Starts a coroutine owned by this behaviour. It runs at once up to its
    // first wait and ends when the object is destroyed or deactivated.
    void startCoroutine(Coroutine coroutine);
    void stopAllCoroutines();

    bool hasStarted() const { return started_; }
    bool hasAwoken() const { return awoken_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionStay(Collider&) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}

  private:
    friend class Lifecycle;
    friend class Context;
    void onEnabledChanged() override;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // onEnable delivered without a matching onDisable
    bool startQueued_ = false;
};

// Declares the registered type name inside a component class.
#define ENGINE_COMPONENT(Name)                           \
  public:                                                \
    static constexpr std::string_view kTypeName = #Name; \
    std::string_view typeName() const override { return kTypeName; }

}  // namespace engine
