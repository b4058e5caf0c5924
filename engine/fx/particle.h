#pragma once
// One live particle, in world space: once emitted it no longer follows
// its emitter.

#include "engine/core/math.h"

namespace engine {

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;      // world units at the start of its life
    float rotation = 0;  // degrees
    float angularVelocity = 0;
    float swayPhase = 0;  // radians

    float lifeFraction() const { return lifetime > 0 ? age / lifetime : 1; }
};

}  // namespace engine
