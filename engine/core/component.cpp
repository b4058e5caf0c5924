/*
 * Components keep their own flags here and pass the consequences on: enable changes go to
 * Lifecycle, destruction to the context's queue and coroutines to its scheduler.
 */
#include "engine/core/component.h"

#include "engine/core/context.h"
#include "engine/core/coroutine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/object.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Context& Component::context() const { return owner_->context(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the hook, so code it calls already sees the new state.
    enabled_ = enabled;
    onEnabledChanged();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::destroy() {
    // Repeated calls queue the component only once.
    if (destroyPending_ || destroyed_) return;
    destroyPending_ = true;
    context().queueDestroy(*this);
}

void Behaviour::onEnabledChanged() { Lifecycle::behaviourEnabledChanged(*this); }

void Behaviour::startCoroutine(Coroutine coroutine) {
    if (!coroutine.valid()) return;
    // On refusal the parameter still owns the suspended frame and destroys it on return, so none
    // of the coroutine's body runs.
    if (isDestroyed() || !object().activeInHierarchy()) {
        context().log().warning("Coroutine not started: its behaviour " + std::string(typeName()) +
                                " on " + object().name() + " is inactive");
        return;
    }
    context().scheduler().start(*this, coroutine.release());
}

void Behaviour::stopAllCoroutines() { context().scheduler().stopOwnedBy(*this); }

}  // namespace engine
