#pragma once
// A scene object: name, active flag, tag, parent, ordered children, components
// and one transform. The scene owns its root objects, an object owns its
// children and components. Everything outside keeps Handles.
//
// getComponent<T> remembers its answer per type until the object's
// components change (added, destroyed): drawing and the UI ask every frame
// for the same few types up every object's ancestors, and a dynamic_cast
// that fails is slow.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Context;

class Object final : public std::enable_shared_from_this<Object> {
  public:
    Object(Context& context, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Creation. A new object is active; hooks of components added to an
    // object that is active in the hierarchy run as the component is added.
    static Object& createRoot(Context& context, std::string name);
    Object& createChild(std::string name);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Hierarchy. Children are drawn in order: later siblings on top.
    Object* parent() const { return parent_; }
    Object& root();
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // Re-parent keeping the local placement (a null parent makes it a scene root).
    void setParent(Object* parent);
    // Re-parent keeping the world position on screen.
    void setParentKeepWorld(Object* parent);
    bool isChildOf(const Object& ancestor) const;

    // Finds a descendant by a path of names joined by "/", first match at each step.
    Object* find(std::string_view path) const;
    // Depth-first from this object, children in order, skipping inactive ones unless asked.
    Object* findInTree(std::string_view name, bool includeInactive = false);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(component);
        return ref;
    }
    void attach(std::shared_ptr<Component> component);
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& lookup : lookups_) {
            if (lookup.type == type) return static_cast<T*>(lookup.found);
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if (c->isDestroyed()) continue;
            if ((found = dynamic_cast<T*>(c.get()))) break;
        }
        lookups_.push_back({type, const_cast<std::remove_cv_t<T>*>(found)});
        return found;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->isDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& child : children_) {
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() {
        for (Object* o = this; o; o = o->parent_) {
            if (auto* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }

    // Destruction at the end of the frame; the object stays findable until then.
    void destroy();
    bool isDestroyPending() const { return destroyPending_; }
    bool isDestroyed() const { return destroyed_; }

    // Keep this root object (and its tree) alive across scene loads.
    void keepAcrossSceneLoads();
    bool keptAcrossSceneLoads() const;

    Context& context() const { return context_; }
    Handle<Object> handle() { return Handle<Object>(shared_from_this()); }
    std::shared_ptr<Object> sharedFromThis() { return shared_from_this(); }
    // Names joined by "/" from the scene root.
    std::string path() const;

  private:
    friend class Lifecycle;
    friend class SceneManager;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }
    void detachFromParent();
    // The components changed: getComponent asks them again.
    void forgetLookups() { lookups_.clear(); }

    struct Lookup {
        const std::type_info* type;
        void* found;  // a T*, or null
    };

    Context& context_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    Object* parent_ = nullptr;  // the parent owns this object
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    Transform transform_;
};

template <class T>
Object* ComponentRef<T>::targetObject() const {
    T* t = handle_.get();
    return t ? &t->object() : nullptr;
}

template <class T>
void ComponentRef<T>::setFromObject(Object* object) {
    handle_ = Handle<T>(object ? object->getComponent<T>() : nullptr);
}

}  // namespace engine
