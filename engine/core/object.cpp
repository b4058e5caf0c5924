/*
 * Maintains the object tree: a parent owns its children through shared pointers, a child points
 * back with a raw pointer, and the scene list owns the roots. Changes to the active flag or the
 * parent compare the effective activity before and after, and call Lifecycle only when it differs.
 * Destruction is merely queued here; Lifecycle carries it out later and uses detachFromParent to
 * unlink the tree.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/lifecycle.h"

namespace engine {

Object::Object(Context& context, std::string name)
    : context_(context), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

Object& Object::createRoot(Context& context, std::string name) {
    auto object = std::make_shared<Object>(context, std::move(name));
    // Taken before the pointer is moved away; the scene's ownership keeps it valid.
    Object& ref = *object;
    context.scenes().addRoot(std::move(object));
    return ref;
}

Object& Object::createChild(std::string name) {
    auto object = std::make_shared<Object>(context_, std::move(name));
    Object& ref = *object;
    object->parent_ = this;
    children_.push_back(std::move(object));
    // A new child is active; it has no components yet, so there is nothing to wake.
    return ref;
}

// A single inactive ancestor makes everything below it inactive, whatever the objects' own flags
// say.
bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (!o->active_) return false;
    }
    return true;
}

void Object::setActive(bool active) {
    if (active_ == active) return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // the new flag is stored and no hook runs.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    if (!Lifecycle::isLive(*this) || destroyed_) return;
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) Lifecycle::activateTree(*this);
    if (wasActive && !nowActive) Lifecycle::deactivateTree(*this);
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

Object* Object::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int Object::siblingIndex() const {
    if (!parent_) return context_.scenes().rootIndex(*this);
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void Object::setSiblingIndex(int index) {
    if (!parent_) {
        context_.scenes().moveRoot(*this, index);
        return;
    }
    auto& siblings = parent_->children_;
    const int from = siblingIndex();
    if (from < 0) return;
    // This copy keeps the object alive while its entry is removed from the list.
    auto self = siblings[from];
    siblings.erase(siblings.begin() + from);
    // The index counts positions after the removal: moving A to 2 in A B C D leaves B C D and then
    // gives B C A D. Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(self));
}

// For a child, the large index is clamped to the end of the list.
void Object::setAsLastSibling() { setSiblingIndex(1 << 30); }
void Object::setAsFirstSibling() { setSiblingIndex(0); }

// The parent's list may hold the last reference, so the caller must keep a shared pointer during
// the call, as setParent and destroyTreeNow do.
void Object::detachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        std::erase_if(siblings, [&](const auto& c) { return c.get() == this; });
        parent_ = nullptr;
        transform_.parentChanged();
        return;
    }
    context_.scenes().removeRoot(*this);
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

void Object::setParent(Object* parent) {
    // Refuses the object itself and its own descendants, which would close a loop and make every
    // climb to the root endless. A detached object given a null parent also stops here and is not
    // added to the scene.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    auto self = shared_from_this();
    // Both states are taken before detaching, because the object leaves the live scene for a
    // moment. A move between two active parents thus sends no hooks.
    const bool wasLive = Lifecycle::isLive(*this);
    const bool wasActive = wasLive && activeInHierarchy();
    detachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(self);
    } else {
        context_.scenes().addRoot(self);
    }
    // detachFromParent may have reported the loss of the old parent; this call comes after the new
    // link is in place.
    transform_.parentChanged();
    const bool nowActive = Lifecycle::isLive(*this) && activeInHierarchy();
    if (!wasActive && nowActive) Lifecycle::activateTree(*this);
    if (wasActive && !nowActive) Lifecycle::deactivateTree(*this);
}

// Keeps world position and rotation but not scale, so the object may change size under a scaled
// parent. A world rotation of 90 under a parent at 30 gives a local rotation of 60.
void Object::setParentKeepWorld(Object* parent) {
    const Vec3 world = transform_.position();
    const float worldRotation = transform_.rotation();
    setParent(parent);
    transform_.setPosition(world);
    const float parentRotation = parent_ ? parent_->transform_.rotation() : 0.0f;
    transform_.setLocalRotation(worldRotation - parentRotation);
}

// The path is relative to this object, and an empty one returns the object itself. Empty parts are
// skipped, so "a//b" equals "a/b"; ".." climbs one level and fails above the root. Among children
// of the same name the first one not destroyed wins.
Object* Object::find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        if (part == "..") {
            current = current->parent_;
            if (!current) return nullptr;
            continue;
        }
        const Object* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part && !child->destroyed_) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Object*>(current);
}

Object* Object::findInTree(std::string_view name, bool includeInactive) {
    // An inactive object hides its whole subtree. Ancestors of the starting object are not
    // checked.
    if (!includeInactive && !active_) return nullptr;
    if (name_ == name) return this;
    for (const auto& child : children_) {
        if (auto* found = child->findInTree(name, includeInactive)) return found;
    }
    return nullptr;
}

void Object::attach(std::shared_ptr<Component> component) {
    // The owner must be set before activation, which reads it and may run hooks that use it.
    component->owner_ = this;
    components_.push_back(component);
    forgetLookups();
    Lifecycle::activateComponent(*component);
}

void Object::destroy() {
    // The pending flag keeps a second call from queuing the object twice.
    if (destroyPending_ || destroyed_) return;
    destroyPending_ = true;
    context_.queueDestroy(*this);
}

// Applied to the topmost object, so asking for one child keeps its entire tree.
void Object::keepAcrossSceneLoads() { context_.scenes().keep(root()); }

bool Object::keptAcrossSceneLoads() const {
    const Object* top = this;
    while (top->parent_) top = top->parent_;
    return context_.scenes().isKept(*top);
}

// Starts with the root's own name, as in "Root/Panel/Button". find on that root expects
// "Panel/Button", since it begins with the children.
std::string Object::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

}  // namespace engine
