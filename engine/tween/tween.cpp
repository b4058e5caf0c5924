/*
 * Forwards each call to the tween's state if the weak handle can still lock it. Setters return the
 * handle either way, so a chain carries on harmlessly after the tween has gone.
 */
#include "engine/tween/tween.h"

namespace engine {

Tween& Tween::ease(Ease ease) {
    if (auto s = lock()) s->setEase(ease);
    return *this;
}

Tween& Tween::delay(float seconds) {
    if (auto s = lock()) s->setDelay(seconds);
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (auto s = lock()) s->setLoops(count, type);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (auto s = lock()) s->setOnComplete(std::move(callback));
    return *this;
}

Tween& Tween::setAutoKill(bool autoKill) {
    if (auto s = lock()) s->setAutoKill(autoKill);
    return *this;
}

void Tween::kill(bool complete) {
    auto s = lock();
    if (!s) return;
    // The local pointer keeps the state alive through both calls, whatever the completion callback
    // releases.
    if (complete) s->complete();
    s->kill();
}

void Tween::restart() {
    if (auto s = lock()) s->restart();
}

bool Tween::isActive() const {
    auto s = lock();
    return s && s->isAlive();
}

bool Tween::isPlaying() const {
    auto s = lock();
    return s && s->isPlaying();
}

}  // namespace engine
