#pragma once
// Weak handle to a scene object or component. It never keeps its target alive
// and reads as absent once the target has been destroyed (at the end of the
// frame in which destruction was asked for). A reference kept beyond one call
// is always a Handle, never a raw pointer.

#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& target) : target_(target) {}
    // From a live raw pointer (e.g. `this` inside a hook): the target must be
    // owned by the scene, which is always the case for objects and components.
    Handle(T* target) {
        if (target) target_ = std::static_pointer_cast<T>(target->sharedFromThis());
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : target_(other.weak()) {}

    // The target, or nullptr when it is absent. Valid until the end of the frame.
    T* get() const {
        auto locked = target_.lock();
        if (!locked || locked->isDestroyed()) return nullptr;
        return locked.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { target_.reset(); }
    const std::weak_ptr<T>& weak() const { return target_; }

    template <class U>
    Handle<U> as() const {
        return Handle<U>(std::dynamic_pointer_cast<U>(target_.lock()));
    }

  private:
    std::weak_ptr<T> target_;
};

}  // namespace engine
