/*
 * Scales the object each update by a sine of game time around the scale stored in awake, leaving z
 * alone.
 */
#include "game/tutorial/teach_pulse.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/object.h"

namespace town {

void TeachPulse::visitFields(engine::FieldVisitor& v) {
    v.visit("amount", amount);
    v.visit("period", period);
}

void TeachPulse::awake() { rest_ = transform().localScale(); }

void TeachPulse::update() {
    // A period of zero or less stops the pulse and avoids dividing by zero.
    if (period <= 0) return;
    const double phase = context().clock().time() / period;
    // With the defaults, time 0.225 gives phase 0.25, sine 1 and a scale of 1.12.
    const float s = 1 + amount * static_cast<float>(std::sin(phase * 2 * M_PI));
    transform().setLocalScale({rest_.x * s, rest_.y * s, rest_.z});
}

}  // namespace town
