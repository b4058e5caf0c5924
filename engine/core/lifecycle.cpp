/*
 * Runs the behaviour hooks and keeps the flags that stop them from repeating: awake runs once, and
 * onEnable and onDisable alternate. Hooks may change the tree while it is being walked, so the
 * walks use copied lists and activation checks the state again after each hook. Destroying a live
 * tree sends onDisable, then onDestroy, and only then marks and detaches it, so handles to it
 * still resolve inside those hooks.
 */
#include "engine/core/lifecycle.h"

#include <memory>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine {

namespace {

// Returned by value: a hook may add or remove components during a walk, and the copied shared
// pointers keep both the iteration and the elements valid.
std::vector<std::shared_ptr<Component>> snapshot(const Object& object) {
    return object.components();
}
std::vector<std::shared_ptr<Object>> childSnapshot(const Object& object) {
    return object.children();
}

}  // namespace

// Only the topmost object is listed as a scene root, so the climb ends there; a detached tree
// gives a negative index.
bool Lifecycle::isLive(const Object& object) {
    const Object* top = &object;
    while (top->parent()) top = top->parent();
    return top->context().scenes().rootIndex(*top) >= 0;
}

void Lifecycle::activateBehaviour(Behaviour& b) {
    if (b.isDestroyed() || b.destroyPending_) return;
    if (!b.awoken_) {
        // Set before the hook so that an activation triggered from inside awake does not run it
        // again.
        b.awoken_ = true;
        b.context().trackBehaviour(b);
        b.awake();
    }
    // awake may have destroyed, disabled or deactivated the behaviour, so all this is read afresh.
    // A disabled behaviour therefore gets awake but neither onEnable nor a queued start.
    if (b.isDestroyed() || !b.enabled() || b.enableSent_) return;
    if (!b.object().activeInHierarchy()) return;
    b.enableSent_ = true;
    b.onEnable();
    if (!b.started_ && !b.startQueued_) b.context().queueStart(b);
}

void Lifecycle::deactivateBehaviour(Behaviour& b) {
    // Coroutines stop even if onEnable was never sent; onDisable below runs only to match an
    // earlier onEnable.
    b.context().scheduler().stopOwnedBy(b);
    if (!b.enableSent_) return;
    b.enableSent_ = false;
    b.onDisable();
}

void Lifecycle::activateTree(Object& root) {
    if (!root.activeInHierarchy() || root.isDestroyed()) return;
    for (const auto& c : snapshot(root)) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) activateBehaviour(*b);
        // A hook may have deactivated or destroyed the object: stop here then.
        if (!root.activeInHierarchy() || root.isDestroyed()) return;
    }
    for (const auto& child : childSnapshot(root)) {
        // A hook may have moved the child elsewhere, and setParent has then already dealt with its
        // activation.
        if (child->parent() == &root) activateTree(*child);
    }
}

void Lifecycle::deactivateTree(Object& root) {
    for (const auto& c : snapshot(root)) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) deactivateBehaviour(*b);
    }
    for (const auto& child : childSnapshot(root)) {
        // Children that were inactive themselves were not active before either.
        if (child->activeSelf()) deactivateTree(*child);
    }
}

void Lifecycle::activateComponent(Component& component) {
    if (!isLive(component.object()) || !component.object().activeInHierarchy()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) activateBehaviour(*b);
}

void Lifecycle::behaviourEnabledChanged(Behaviour& b) {
    // Before awake there is nothing to do, since activation reads the enabled flag itself.
    if (!isLive(b.object()) || !b.object().activeInHierarchy() || !b.awoken_) return;
    if (b.enabled()) {
        activateBehaviour(b);
    } else if (b.enableSent_) {
        // Unlike deactivateBehaviour, clearing the enabled flag does not stop coroutines here.
        b.enableSent_ = false;
        b.onDisable();
    }
}

void Lifecycle::sendDestroyHooks(Object& object) {
    for (const auto& c : snapshot(object)) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || c->destroyed_) continue;
        // Needed again because deactivateTree skips inactive branches and onDisable may have
        // started new coroutines.
        b->context().scheduler().stopOwnedBy(*b);
        // A behaviour that never became active has had no awake, so it gets no onDestroy.
        if (b->awoken_) b->onDestroy();
    }
    for (const auto& child : childSnapshot(object)) sendDestroyHooks(*child);
}

void Lifecycle::markDestroyed(Object& object) {
    object.destroyed_ = true;
    for (const auto& c : object.components_) c->destroyed_ = true;
    object.forgetLookups();
    for (const auto& child : object.children_) markDestroyed(*child);
}

void Lifecycle::destroyTreeNow(Object& root) {
    if (root.isDestroyed()) return;
    // Keep the tree alive while its hooks run, whatever they detach.
    std::shared_ptr<Object> keepAlive = root.sharedFromThis();
    // Read before any hook runs, as a hook could detach the tree. A tree outside the scene is
    // marked destroyed without hooks.
    const bool live = isLive(root);
    if (live && root.activeInHierarchy()) deactivateTree(root);
    if (live) sendDestroyHooks(root);
    markDestroyed(root);
    root.detachFromParent();
}

void Lifecycle::destroyComponentNow(Component& component) {
    if (component.destroyed_) return;
    // The erase at the end drops the owner's reference, so this one keeps the component valid
    // until the function returns.
    std::shared_ptr<Component> keepAlive = component.sharedFromThis();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        deactivateBehaviour(*b);
        if (b->awoken_) b->onDestroy();
    }
    component.destroyed_ = true;
    Object& owner = component.object();
    owner.forgetLookups();
    std::erase_if(owner.components_, [&](const auto& c) { return c.get() == &component; });
}

}  // namespace engine
