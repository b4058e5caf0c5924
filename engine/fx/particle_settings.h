#pragma once
// Everything that shapes a particle effect, as a template sets it. Sizes,
// speeds, gravity and the emission shape are in the emitter's own units
// (world units in the world, canvas units on a canvas); ranges are
// [min, max] pairs drawn uniformly per particle; angles are degrees
// counter-clockwise from +x, so a direction of −90 is straight down.

#include "engine/core/assets.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

// Ready-made effects; Custom leaves the settings as they are.
enum class ParticlePreset { Custom, Rain, Snow, Smoke, Sparkles, Fireworks };
enum class EmitterShape { Point, Circle, Box };

template <>
struct EnumNames<ParticlePreset> {
    static const EnumInfo& info();
};
template <>
struct EnumNames<EmitterShape> {
    static const EnumInfo& info();
};

struct ParticleSettings {
    SpriteRef sprite;  // none: plain squares of the particle's colour
    bool playOnAwake = true;
    bool looping = true;
    bool prewarm = false;  // a looping effect starts as if it had run a while
    float duration = 5;    // seconds of one emission cycle
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{1, 1};
    Vec2 startSize{0.1f, 0.1f};  // picture height; its width follows the picture
    Vec2 startRotation{0, 0};
    Vec2 angularVelocity{0, 0};  // degrees per second
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};  // the colour fades from start to end over a life
    float fadeIn = 0;            // part of a life (0..1) over which alpha rises from 0
    float endSize = 1;           // size at the end of a life, as a multiple of the start
    Vec2 gravity{0, 0};          // acceleration, units per second²
    float direction = 90;
    float spread = 0;  // full cone angle around the direction
    EmitterShape shape = EmitterShape::Point;
    Vec2 shapeSize{0, 0};  // Circle: x is the radius; Box: width and height
    Vec2 shapeOffset{0, 0};
    float rateOverTime = 10;  // particles per second at intensity 1
    int burstCount = 0;       // particles at the start of every cycle
    int maxParticles = 1000;
    bool alignToVelocity = false;  // the picture's up axis follows the motion
    float sway = 0;                // sideways speed amplitude, units per second
    float swayFrequency = 0;       // sways per second
};

}  // namespace engine
