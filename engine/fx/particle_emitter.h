#pragma once
// A particle effect: emits particles at a steady rate (scaled by the
// intensity, 0..1) and in a burst at the start of every cycle, moves them
// under gravity and lets them die after their lifetime. Particles live in
// world space; the emission shape, directions, sizes and gravity are taken
// through the emitter's transform at the moment each particle is born. The
// ParticleRenderer on the same object draws them; the emitter adds one on
// creation when the object has none.
//
// The simulation runs in the late per-frame step, by the scaled frame
// time, while the object is active; every random draw comes from the
// context's generator. Becoming active restarts an effect that plays on
// awake, from no particles.
//
// A preset other than Custom replaces the settings on creation with the
// preset's, fitted to presetArea (or to the rectangle of a UI object); the
// sprite stays, and the preset's colours are tinted by startColor.

#include <vector>

#include "engine/core/component.h"
#include "engine/fx/particle.h"
#include "engine/fx/particle_settings.h"

namespace engine {

class ParticleEmitter final : public Behaviour {
    ENGINE_COMPONENT(ParticleEmitter)
  public:
    void visitFields(FieldVisitor& visitor) override;

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }
    // Replaces the settings as the preset field does (see above).
    void applyPreset(ParticlePreset preset, Vec2 area);

    // Starts emitting from the beginning of a cycle, keeping live particles.
    void play();
    // Stops emitting; live particles play out.
    void stop();
    void clear() { particles_.clear(); }
    // Emits `count` particles now, whatever the state.
    void emit(int count);

    // Scales the steady emission: 0 emits no new particles, 1 the full rate.
    void setIntensity(float intensity);
    float intensity() const { return intensity_; }

    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    // Played and not stopped, and still alive.
    bool isPlaying() const { return playing_ && isAlive(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves the effect on by `deltaTime` seconds (the late per-frame step).
    void simulate(double deltaTime);

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

  private:
    // Each new particle has already lived a random part of `maxAge` seconds.
    void spawn(int count, float maxAge, const Affine2& toWorld);
    Vec2 shapePoint();
    void prewarm();

    ParticleSettings settings_;
    ParticlePreset preset_ = ParticlePreset::Custom;
    Vec2 presetArea_{0, 0};
    float intensity_ = 1;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDone_ = false;
    double cycleTime_ = 0;
    double rateCarry_ = 0;  // fraction of a particle owed by the steady rate
};

}  // namespace engine
