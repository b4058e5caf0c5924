// How particles are drawn: colour and size over a life, where the picture
// lands on screen, turning along the motion, and plain squares without a
// picture.

#include "engine/fx/particle_renderer.h"

#include <cmath>

#include "../anim/recording_painter.h"
#include "fx_fixture.h"

namespace engine::testing {
namespace {

using Renderer = FxTest;

// Colour and size depend only on a particle and its settings, so no context or emitter is needed.
TEST(ParticleLook, ColourAndSizeOverALife) {
    ParticleSettings s;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    s.fadeIn = 0.2f;
    s.endSize = 3;
    struct Case {
        float age;
        Color color;
        float size;
    };
    // Colour runs linearly from start to end, and alpha is also multiplied by the fade-in, age /
    // 0.2 up to 1. At age 0.1 alpha is 0.9 × 0.5 = 0.45. endSize is a factor on the birth size: 2
    // × (1 + 2 × 0.1) = 2.4, reaching 2 × 3 = 6 at the end.
    const Case cases[] = {
        {0.0f, {1, 0, 0, 0}, 2},
        {0.1f, {0.9f, 0, 0.1f, 0.45f}, 2.4f},
        {0.5f, {0.5f, 0, 0.5f, 0.5f}, 4},
        {1.0f, {0, 0, 1, 0}, 6},
    };
    for (const auto& c : cases) {
        Particle p;
        // With a lifetime of 1, age is also the fraction of life passed.
        p.lifetime = 1;
        p.age = c.age;
        p.size = 2;
        const Color got = ParticleRenderer::colorOf(p, s);
        EXPECT_NEAR(got.r, c.color.r, 1e-5) << c.age;
        EXPECT_NEAR(got.b, c.color.b, 1e-5) << c.age;
        EXPECT_NEAR(got.a, c.color.a, 1e-5) << c.age;
        EXPECT_NEAR(ParticleRenderer::sizeOf(p, s), c.size, 1e-5) << c.age;
    }
}

// Size sets the picture's height, and the width follows its proportions: 2 × 8 / 40 = 0.4.
TEST_F(Renderer, PicturesLandWhereTheParticlesAreSizedByTheirPicture) {
    auto bitmap = std::make_shared<Bitmap>(Bitmap{8, 40, {}});
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startSpeed = {0, 0};
    s.startSize = {2, 2};
    s.startLifetime = {10, 10};
    s.sprite = std::make_shared<Sprite>(Sprite{"FX/rain", bitmap, {0, 0, 8, 40}});
    fx.transform().setLocalPosition({3, 4, 0});
    ParticleEmitter& emitter = makeEmitter(fx, s);
    emitter.emit(1);
    // The test adds only an emitter, so the renderer must have come with it.
    ASSERT_NE(fx.getComponent<ParticleRenderer>(), nullptr);
    // The camera: world units to pixels, 10 per unit, origin at (100, 50).
    const Affine2 worldToScreen = Affine2::trs({100, 50}, 0, {10, 10});
    RecordingPainter painter;
    // The matrix passed in includes the emitter's own transform, but particles are already in
    // world space. The renderer has to cancel that part: the centre belongs at (100 + 30, 50 + 40)
    // = (130, 90), whereas applying (3, 4) twice would put it at (160, 130).
    fx.getComponent<ParticleRenderer>()->draw(painter,
                                              worldToScreen * fx.transform().localToWorld());
    ASSERT_EQ(painter.quads.size(), 1u);
    const auto& q = painter.quads[0];
    EXPECT_EQ(q.bitmap, bitmap.get());
    // 2 units tall, 0.4 wide, centred on (3, 4).
    const Vec2 expected[4] = {{128, 80}, {128, 100}, {132, 100}, {132, 80}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.corners[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(q.corners[i].y, expected[i].y, 1e-3) << i;
    }
}

TEST_F(Renderer, AlignedPicturesPointAlongTheirMotion) {
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startSpeed = {5, 5};
    s.direction = 0;  // moving along +x
    s.startSize = {2, 2};
    s.alignToVelocity = true;
    ParticleEmitter& emitter = makeEmitter(fx, s);
    emitter.emit(1);
    RecordingPainter painter;
    // An identity matrix keeps the corners in world units, so the edge lengths below equal the
    // particle's size.
    fx.getComponent<ParticleRenderer>()->draw(painter, Affine2{});
    ASSERT_EQ(painter.quads.size(), 1u);
    const auto& q = painter.quads[0];
    EXPECT_EQ(q.bitmap, nullptr) << "no picture: a filled square";
    // The picture's up axis (bottom-left to top-left) now points along +x.
    const Vec2 up = q.corners[1] - q.corners[0];
    // The edge keeps its length of 2 and only turns: (0, 2) becomes (2, 0).
    EXPECT_NEAR(up.x, 2, 1e-4);
    EXPECT_NEAR(up.y, 0, 1e-4);
}

TEST_F(Renderer, InvisibleParticlesAreSkipped) {
    ParticleSettings s;
    s.rateOverTime = 0;
    // Alpha is 0 at both ends, so it is 0 at every age, and the five particles must produce no
    // quads at all.
    s.startColor = {1, 1, 1, 0};
    s.endColor = {1, 1, 1, 0};
    ParticleEmitter& emitter = makeEmitter(fx, s);
    emitter.emit(5);
    RecordingPainter painter;
    fx.getComponent<ParticleRenderer>()->draw(painter, Affine2{});
    EXPECT_TRUE(painter.quads.empty());
}

}  // namespace
}  // namespace engine::testing
