/*
 * Runs a particle effect over time. Each late update ages and moves the live particles, removes
 * the expired ones and, while emitting, spawns the cycle's burst and the share of the steady rate
 * that has come due. play resets the cycle state that simulate then advances, and prewarm simply
 * calls simulate many times over. Spawning carries local points, directions and sizes into world
 * space through the transform. Random values come from the context's shared generator, so adding
 * or reordering draws changes every result that follows.
 */
#include "engine/fx/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/fx/particle_presets.h"
#include "engine/fx/particle_renderer.h"

namespace engine {

namespace {

// A looping cycle shorter than this would burst every frame.
constexpr double kShortestCycle = 0.01;
// Frame times are sums of fractions like 1/60 s; a cycle of half a second
// should end on the 30th such frame, not the 31st.
constexpr double kTimeTolerance = 1e-9;
// Floor for drawn lifetimes, so a range that reaches zero or below still gives a positive life.
constexpr float kShortestLife = 0.01f;
// However a template sets maxParticles and the rates, no effect holds more.
constexpr int kMostParticles = 10000;
// Prewarming simulates in steps of this length.
constexpr double kPrewarmStep = 1.0 / 30.0;

// Multiplies channel by channel: a tint of {1, 0.5, 0.5, 1} over {1, 1, 1, 0.7} gives {1, 0.5,
// 0.5, 0.7}.
Color tinted(const Color& tint, const Color& c) {
    return {tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a};
}

float drawFrom(Random& random, Vec2 range) { return random.uniform(range.x, range.y); }

}  // namespace

// The preset and its area are only handed to the visitor here; awake folds them into the settings,
// replacing most of the values visited below.
void ParticleEmitter::visitFields(FieldVisitor& v) {
    ParticleSettings& s = settings_;
    v.visit("preset", preset_);
    v.visit("presetArea", presetArea_);
    v.visit("intensity", intensity_);
    v.visit("sprite", s.sprite);
    v.visit("playOnAwake", s.playOnAwake);
    v.visit("looping", s.looping);
    v.visit("prewarm", s.prewarm);
    v.visit("duration", s.duration);
    v.visit("startLifetime", s.startLifetime);
    v.visit("startSpeed", s.startSpeed);
    v.visit("startSize", s.startSize);
    v.visit("startRotation", s.startRotation);
    v.visit("angularVelocity", s.angularVelocity);
    v.visit("startColor", s.startColor);
    v.visit("endColor", s.endColor);
    v.visit("fadeIn", s.fadeIn);
    v.visit("endSize", s.endSize);
    v.visit("gravity", s.gravity);
    v.visit("direction", s.direction);
    v.visit("spread", s.spread);
    v.visit("shape", s.shape);
    v.visit("shapeSize", s.shapeSize);
    v.visit("shapeOffset", s.shapeOffset);
    v.visit("rateOverTime", s.rateOverTime);
    v.visit("burstCount", s.burstCount);
    v.visit("maxParticles", s.maxParticles);
    v.visit("alignToVelocity", s.alignToVelocity);
    v.visit("sway", s.sway);
    v.visit("swayFrequency", s.swayFrequency);
}

void ParticleEmitter::applyPreset(ParticlePreset preset, Vec2 area) {
    if (preset == ParticlePreset::Custom) return;
    Vec2 size = area;
    Vec2 centre{0, 0};
    if (transform().isRect()) {
        const Rect r = transform().localRect();
        centre = r.center();
        // An area of exactly zero means not given: a UI object then uses its own rectangle, and
        // anything still zero becomes a unit square so the preset has a size to scale by.
        if (size == Vec2{}) size = {r.width, r.height};
    }
    if (size == Vec2{}) size = {1, 1};
    // Copied before the overwrite below, because the sprite, the play flag and the tint have to
    // outlive it.
    const ParticleSettings kept = settings_;
    settings_ = presetSettings(preset, size, centre);
    settings_.sprite = kept.sprite;
    settings_.playOnAwake = kept.playOnAwake;
    settings_.startColor = tinted(kept.startColor, settings_.startColor);
    // The end colour is tinted by the kept start colour too; the template's own endColor is
    // dropped. A red start colour on rain therefore ends as red at alpha 0.7.
    settings_.endColor = tinted(kept.startColor, settings_.endColor);
}

void ParticleEmitter::awake() {
    if (!object().getComponent<ParticleRenderer>()) object().addComponent<ParticleRenderer>();
    applyPreset(preset_, presetArea_);
}

void ParticleEmitter::onEnable() {
    // Without playOnAwake nothing is reset, so live particles and the place in the cycle stay as
    // they were.
    if (!settings_.playOnAwake) return;
    clear();
    play();
}

void ParticleEmitter::lateUpdate() { simulate(context().clock().deltaTime()); }

void ParticleEmitter::play() {
    playing_ = true;
    emitting_ = true;
    burstDone_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0;
    // Limited to looping effects: running a one-shot ahead would use up its burst before it was
    // seen.
    if (settings_.prewarm && settings_.looping) prewarm();
}

void ParticleEmitter::stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleEmitter::setIntensity(float intensity) {
    intensity_ = std::clamp(intensity, 0.0f, 1.0f);
}

void ParticleEmitter::emit(int count) { spawn(count, 0, transform().localToWorld()); }

void ParticleEmitter::prewarm() {
    // Covers at least the longest life, so that the oldest particles a running effect would hold
    // exist too. Snow, with lives up to 8 s and a cycle of 1 s, runs 8 s in about 240 steps.
    const double span = std::max<double>(settings_.startLifetime.y, settings_.duration);
    for (double t = 0; t < span; t += kPrewarmStep) simulate(kPrewarmStep);
}

void ParticleEmitter::simulate(double deltaTime) {
    if (deltaTime <= 0) return;
    const auto step = static_cast<float>(deltaTime);
    const Affine2 toWorld = transform().localToWorld();
    // Gravity and the sway axis follow the transform as it is in this step, so turning the emitter
    // also bends the path of particles already in flight.
    const Vec2 gravity = toWorld.applyVector(settings_.gravity);
    const Vec2 across = toWorld.applyVector({1, 0});
    const float swayRate = 2 * kPi * settings_.swayFrequency;
    for (Particle& p : particles_) {
        p.age += step;
        p.velocity += gravity * step;
        // Sway goes into a copy: added to p.velocity it would pile up from step to step, and it
        // would also tilt pictures aligned to that velocity.
        Vec2 velocity = p.velocity;
        if (settings_.sway != 0) {
            velocity += across * (settings_.sway * std::sin(swayRate * p.age + p.swayPhase));
        }
        p.position += velocity * step;
        p.rotation += p.angularVelocity * step;
    }
    // Expired particles go before anything spawns, which frees their places under the particle
    // limit.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) return;

    if (!burstDone_) {
        burstDone_ = true;
        spawn(settings_.burstCount, 0, toWorld);
    }
    // Fractions carry over between frames: 10 per second at 1/60 s adds about 0.17 a frame, so one
    // particle is due roughly every sixth frame. The intensity scales this rate but not the burst.
    rateCarry_ += std::max(0.0f, settings_.rateOverTime) * intensity_ * deltaTime;
    const int due =
        static_cast<int>(std::min(std::floor(rateCarry_), static_cast<double>(kMostParticles)));
    // After a very long frame the count is capped, and the rest is cut to one particle instead of
    // flooding the following frames.
    rateCarry_ = std::min(rateCarry_ - due, 1.0);
    // Passing the step as the greatest age spreads the births over the frame, so fast particles do
    // not leave in visible clumps.
    spawn(due, step, toWorld);

    cycleTime_ += deltaTime;
    const double duration = settings_.looping ? std::max<double>(settings_.duration, kShortestCycle)
                                              : settings_.duration;
    if (cycleTime_ + kTimeTolerance < duration) return;
    if (!settings_.looping) {
        emitting_ = false;
        return;
    }
    // Keeps the overshoot, so a 0.5 s cycle that ends at 0.52 starts the next at 0.02. The
    // tolerance can end a cycle a hair early, hence the floor at zero.
    cycleTime_ = std::max(0.0, cycleTime_ - duration);
    // The next burst fires in the following simulate call, so one call never fires more than one
    // burst.
    burstDone_ = false;
}

Vec2 ParticleEmitter::shapePoint() {
    Random& random = context().random();
    switch (settings_.shape) {
        case EmitterShape::Point:
            return {0, 0};
        case EmitterShape::Circle: {
            // Uniform over the disc, not bunched at its centre.
            const float radius = settings_.shapeSize.x * std::sqrt(random.value());
            const float angle = random.uniform(0, 2 * kPi);
            return {std::cos(angle) * radius, std::sin(angle) * radius};
        }
        // shapeSize is the full width and height, centred on the origin; a zero height, as rain
        // and snow use, makes a horizontal line.
        case EmitterShape::Box: {
            const Vec2 half = settings_.shapeSize / 2;
            return {random.uniform(-half.x, half.x), random.uniform(-half.y, half.y)};
        }
    }
    return {0, 0};
}

void ParticleEmitter::spawn(int count, float maxAge, const Affine2& toWorld) {
    const ParticleSettings& s = settings_;
    Random& random = context().random();
    // The root of the determinant's magnitude is one size factor for uneven scales: 2 by 8 gives
    // 4. The absolute value keeps mirrored transforms valid.
    const float worldScale = std::sqrt(std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    const float worldRotation = toWorld.rotationDegrees();
    const int limit = std::min(s.maxParticles, kMostParticles);
    for (int i = 0; i < count; ++i) {
        // Particles over the limit are dropped, not owed to a later frame.
        if (static_cast<int>(particles_.size()) >= limit) return;
        Particle p;
        const Vec2 local = shapePoint() + s.shapeOffset;
        const float angle = (s.direction + random.uniform(-s.spread / 2, s.spread / 2)) * kDegToRad;
        const float speed = drawFrom(random, s.startSpeed);
        p.position = toWorld.apply(local);
        p.velocity = toWorld.applyVector({std::cos(angle) * speed, std::sin(angle) * speed});
        p.lifetime = std::max(kShortestLife, drawFrom(random, s.startLifetime));
        p.size = drawFrom(random, s.startSize) * worldScale;
        p.rotation = drawFrom(random, s.startRotation) + worldRotation;
        p.angularVelocity = drawFrom(random, s.angularVelocity);
        p.swayPhase = random.uniform(0, 2 * kPi);
        // Bursts and emit pass zero and start at age 0, without using a random draw.
        p.age = maxAge > 0 ? random.uniform(0, maxAge) : 0;
        // Catches up the distance covered since birth, in a straight line: gravity and sway start
        // with the next step.
        p.position += p.velocity * p.age;
        particles_.push_back(p);
    }
}

}  // namespace engine
