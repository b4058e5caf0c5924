// Emission: the steady rate scaled by intensity, bursts per cycle, the
// still-playing queries, the particle cap, motion in world space, and
// restarting on activation.

#include <cmath>

#include "fx_fixture.h"

namespace engine::testing {
namespace {

using Emitter = FxTest;

// Each particle lives 100 s, so none dies in the 60 frames and the count equals what was emitted:
// 120 per second × intensity × 1 s.
TEST_F(Emitter, SteadyEmissionScalesWithIntensity) {
    struct Case {
        float intensity;
        std::size_t afterOneSecond;
    };
    // Intensity is held to 0..1: 2 gives the same 120 as 1, and -1 gives none. At 0.25 only half a
    // particle is due per frame (120 × 0.25 / 60), so fractions must carry over between frames for
    // the count to reach 30.
    const Case cases[] = {{0, 0}, {0.25f, 30}, {0.5f, 60}, {1, 120}, {2, 120}, {-1, 0}};
    for (const auto& c : cases) {
        Object& object = Object::createRoot(context, "Rain");
        ParticleEmitter& emitter = makeEmitter(object, counting(120));
        emitter.setIntensity(c.intensity);
        frames(60);
        EXPECT_EQ(emitter.particles().size(), c.afterOneSecond) << "intensity " << c.intensity;
        object.destroy();
    }
}

// The expected counts are rate × intensity × lifetime: 60 × 1 × 0.5 = 30 at first, and 60 × 0.5 ×
// 0.5 = 15 at the end. The tolerance of 1 allows for a birth and a death falling on the same
// frame.
TEST_F(Emitter, IntensityZeroStopsNewDropsButKeepsFallingOnes) {
    ParticleSettings s = counting(60);
    s.startLifetime = {0.5f, 0.5f};
    ParticleEmitter& emitter = makeEmitter(fx, s);
    frames(60);
    EXPECT_NEAR(static_cast<double>(emitter.particles().size()), 30, 1);
    emitter.setIntensity(0);
    // 15 frames are 0.25 s, half a lifetime, so the younger drops are still in the air.
    frames(15);
    EXPECT_GT(emitter.particles().size(), 0u);
    // Now 35 frames, about 0.58 s, have passed since the last birth, longer than the 0.5 s any
    // drop lives.
    frames(20);
    EXPECT_EQ(emitter.particles().size(), 0u);
    // Intensity 0 is not a stop: the emitter still counts as emitting, and raising the intensity
    // is enough to resume without calling play().
    EXPECT_TRUE(emitter.isEmitting());
    emitter.setIntensity(0.5f);
    frames(60);
    EXPECT_NEAR(static_cast<double>(emitter.particles().size()), 15, 1);
}

// A cycle of 0.5 s is 30 frames, and each burst lands in the first frame of its cycle: frames 1,
// 31 and 61. The samples sit on both sides of each boundary to catch a burst that comes a frame
// early or late.
TEST_F(Emitter, BurstEveryCycleOfALoopingEffect) {
    ParticleSettings s = counting(0, 5);
    s.duration = 0.5f;
    ParticleEmitter& emitter = makeEmitter(fx, s);
    const std::pair<int, std::size_t> samples[] = {{1, 5}, {30, 5}, {31, 10}, {60, 10}, {61, 15}};
    int done = 0;
    for (const auto& [frame, count] : samples) {
        // Samples hold absolute frame numbers, so only the difference is run: 1, 29, 1, 29, 1.
        frames(frame - done);
        done = frame;
        EXPECT_EQ(emitter.particles().size(), count) << "frame " << frame;
    }
}

TEST_F(Emitter, OneShotBurstIsPlayingUntilItsLastParticleDies) {
    ParticleSettings s;
    s.looping = false;
    s.duration = 0.3f;
    s.rateOverTime = 0;
    s.burstCount = 12;
    s.startLifetime = {0.5f, 1.0f};
    ParticleEmitter& emitter = makeEmitter(fx, s);
    // Activation alone starts playback; no frame has run yet and no particle exists.
    EXPECT_TRUE(emitter.isPlaying());
    frames(1);
    EXPECT_EQ(emitter.particles().size(), 12u);
    // 21 frames are 0.35 s: past the 0.3 s duration, but short of the shortest life of 0.5 s, so
    // emission is over while all 12 particles remain.
    frames(20);
    EXPECT_FALSE(emitter.isEmitting());
    EXPECT_TRUE(emitter.isPlaying()) << "particles still alive";
    EXPECT_TRUE(emitter.isAlive());
    // 61 frames are just over 1 s, the longest life a particle can draw.
    frames(40);
    EXPECT_FALSE(emitter.isPlaying());
    EXPECT_FALSE(emitter.isAlive());
    EXPECT_TRUE(emitter.particles().empty());
}

// An explicit stop() differs from a one-shot running out: isPlaying() turns false at once even
// though particles remain, and only isAlive() still reports them.
TEST_F(Emitter, StopEndsPlayingAtOnceWhileParticlesPlayOut) {
    ParticleSettings s = counting(60);
    s.startLifetime = {0.5f, 0.5f};
    ParticleEmitter& emitter = makeEmitter(fx, s);
    frames(30);
    emitter.stop();
    EXPECT_FALSE(emitter.isPlaying());
    EXPECT_TRUE(emitter.isAlive());
    const std::size_t before = emitter.particles().size();
    // The 30 particles were born one per frame and live 30 frames, so within these 5 frames the
    // oldest die and nothing replaces them.
    frames(5);
    EXPECT_LT(emitter.particles().size(), before);
    frames(30);
    EXPECT_FALSE(emitter.isAlive());
    // Starting again after everything has died gives one particle per frame from zero, so 30
    // frames give exactly 30.
    emitter.play();
    frames(30);
    EXPECT_TRUE(emitter.isPlaying());
    EXPECT_EQ(emitter.particles().size(), 30u);
}

TEST_F(Emitter, NeverMoreThanMaxParticles) {
    ParticleSettings s = counting(600, 50);
    s.maxParticles = 80;
    ParticleEmitter& emitter = makeEmitter(fx, s);
    // The first frame brings the burst of 50 plus 600 / 60 = 10 from the steady rate. Without the
    // cap, 30 more frames would make 360.
    frames(1);
    EXPECT_EQ(emitter.particles().size(), 60u);
    frames(30);
    EXPECT_EQ(emitter.particles().size(), 80u);
    // A direct emit() obeys the same cap as the automatic emission.
    emitter.emit(10);
    EXPECT_EQ(emitter.particles().size(), 80u);
}

TEST_F(Emitter, ParticlesLiveInWorldSpaceAndTakeTheEmittersScale) {
    Object& parent = Object::createRoot(context, "Parent");
    parent.transform().setLocalScale({2, 2, 1});
    parent.transform().setLocalPosition({10, 0, 0});
    Object& child = parent.createChild("Puff");
    child.transform().setLocalPosition({5, 0, 0});
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startLifetime = {10, 10};
    s.startSpeed = {3, 3};
    s.startSize = {0.5f, 0.5f};
    s.direction = 90;
    ParticleEmitter& emitter = makeEmitter(child, s);
    emitter.emit(1);
    // A copy, because the frames run below update the emitter's particles.
    const Particle born = emitter.particles()[0];
    EXPECT_NEAR(born.position.x, 20, 1e-4);  // 10 + 2 × 5
    EXPECT_NEAR(born.velocity.y, 6, 1e-4);
    EXPECT_NEAR(born.size, 1, 1e-4);
    // Moving the parent after the birth must leave the particle alone: x stays 20, and y grows by
    // 6 units per second for one second.
    parent.transform().setLocalPosition({-50, 0, 0});
    frames(60);
    const Particle later = emitter.particles()[0];
    EXPECT_NEAR(later.position.x, 20, 1e-3) << "it does not follow the emitter";
    EXPECT_NEAR(later.position.y, 6, 1e-3);
}

TEST_F(Emitter, GravityAcceleratesParticles) {
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startLifetime = {10, 10};
    s.startSpeed = {0, 0};
    s.gravity = {0, -10};
    ParticleEmitter& emitter = makeEmitter(fx, s);
    emitter.emit(1);
    frames(60);
    const Particle& p = emitter.particles()[0];
    EXPECT_NEAR(p.velocity.y, -10, 1e-3);
    // The exact fall is ½ × 10 × 1² = 5. Stepping in 1/60 s misses it by about 0.083 (5.083 if
    // velocity is updated before position), which the tolerance of 0.1 admits.
    EXPECT_NEAR(p.position.y, -5, 0.1);
}

TEST_F(Emitter, InactiveEffectPausesAndRestartsEmptyWhenShownAgain) {
    ParticleEmitter& emitter = makeEmitter(fx, counting(60));
    frames(30);
    fx.setActive(false);
    frames(30);
    // While inactive, the emitter neither adds particles nor drops the ones it has.
    EXPECT_EQ(emitter.particles().size(), 30u);
    fx.setActive(true);
    // The clearing happens on activation itself, before another frame runs.
    EXPECT_TRUE(emitter.particles().empty());
    frames(10);
    EXPECT_EQ(emitter.particles().size(), 10u);
}

// Activation starts nothing here. The frames spent waiting leave no backlog either: after play(),
// 30 frames at 60 per second give 30 particles, not 60.
TEST_F(Emitter, EffectThatDoesNotPlayOnAwakeWaitsForPlay) {
    ParticleSettings s = counting(60);
    s.playOnAwake = false;
    ParticleEmitter& emitter = makeEmitter(fx, s);
    frames(30);
    EXPECT_FALSE(emitter.isPlaying());
    EXPECT_TRUE(emitter.particles().empty());
    emitter.play();
    frames(30);
    EXPECT_EQ(emitter.particles().size(), 30u);
}

TEST_F(Emitter, ShapesKeepBirthplacesInside) {
    struct Case {
        EmitterShape shape;
        Vec2 size;
    };
    // For the circle, size.x is the radius; for the box, size is the full width and height, so
    // births stay within ±4 and ±1 of the centre.
    const Case cases[] = {
        {EmitterShape::Point, {0, 0}}, {EmitterShape::Circle, {3, 0}}, {EmitterShape::Box, {8, 2}}};
    for (const auto& c : cases) {
        Object& object = Object::createRoot(context, "Shape");
        ParticleSettings s;
        s.rateOverTime = 0;
        s.startSpeed = {0, 0};
        s.shape = c.shape;
        s.shapeSize = c.size;
        s.shapeOffset = {100, 0};
        ParticleEmitter& emitter = makeEmitter(object, s);
        // No frame is run after this, so the positions read below are the birthplaces.
        emitter.emit(200);
        float widest = 0;
        for (const Particle& p : emitter.particles()) {
            const Vec2 d = p.position - Vec2{100, 0};
            switch (c.shape) {
                case EmitterShape::Point:
                    EXPECT_EQ(d, (Vec2{0, 0}));
                    break;
                case EmitterShape::Circle:
                    EXPECT_LE(d.length(), 3 + 1e-4);
                    break;
                case EmitterShape::Box:
                    EXPECT_LE(std::fabs(d.x), 4 + 1e-4);
                    EXPECT_LE(std::fabs(d.y), 1 + 1e-4);
                    break;
            }
            widest = std::max(widest, std::fabs(d.x));
        }
        // The upper bounds alone would pass if every particle were born at the centre. The 200
        // births must therefore spread beyond 1.2 for the circle and 3.2 for the box.
        if (c.shape != EmitterShape::Point) {
            EXPECT_GT(widest, c.size.x * 0.4f);
        }
        object.destroy();
    }
}

// The emitter has its own ceiling of 10000 particles, whatever maxParticles asks for. 1e12 / 60 is
// about 1.7e10 births per frame, more than a 32-bit int holds, so the amount has to be limited
// before it is converted to such a count.
TEST_F(Emitter, AbsurdSettingsStayBounded) {
    ParticleSettings s;
    s.rateOverTime = 1e12f;
    s.burstCount = 2000000000;
    s.maxParticles = 2000000000;
    s.startLifetime = {-5, -1};
    s.duration = -1;
    ParticleEmitter& emitter = makeEmitter(fx, s);
    frames(1);
    // Negative lifetimes and a negative duration must still show something in the first frame.
    EXPECT_GT(emitter.particles().size(), 0u);
    EXPECT_LE(emitter.particles().size(), 10000u);
    frames(3);
    EXPECT_LE(emitter.particles().size(), 10000u);
}

TEST_F(Emitter, SameSeedSameParticles) {
    // Spread and a speed range make each position depend on random draws; with fixed values the
    // comparison would prove little.
    ParticleSettings s = counting(30);
    s.spread = 90;
    s.startSpeed = {1, 5};
    ParticleEmitter& emitter = makeEmitter(fx, s);
    frames(20);
    // The fixture's context is built with its default, so the test also relies on that default
    // giving the same random sequence as 1.
    Context other(1);
    other.log().setEchoToStderr(false);
    Object& twin = Object::createRoot(other, "Fx");
    twin.setActive(false);
    auto& copy = twin.addComponent<ParticleEmitter>();
    copy.settings() = s;
    twin.setActive(true);
    // frames() drives only the fixture's context, so the second one is stepped by hand for the
    // same 20 frames.
    for (int i = 0; i < 20; ++i) other.runFrame(kFrame);
    // Equal sizes are required before indexing both lists in step.
    ASSERT_EQ(copy.particles().size(), emitter.particles().size());
    for (std::size_t i = 0; i < copy.particles().size(); ++i) {
        EXPECT_EQ(copy.particles()[i].position, emitter.particles()[i].position);
    }
}

}  // namespace
}  // namespace engine::testing
