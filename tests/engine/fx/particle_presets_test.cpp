// The ready-made effects: rain and snow fall through the area they fill,
// the bursts are one-shots that finish, and a template picks a preset by
// name and keeps its own picture and tint.

#include "engine/fx/particle_presets.h"

#include <string>

#include "fx_fixture.h"

namespace engine::testing {
namespace {

// Sets fields by name the way a template does: enumerations by value name.
class TemplateFields final : public FieldVisitor {
  public:
    std::string preset;
    Color startColor;
    SpriteRef sprite;
    float intensity = 1;

    // Only a matching name is written; other float fields keep what the component had.
    void visit(std::string_view name, float& v) override {
        if (name == "intensity") v = intensity;
    }
    void visit(std::string_view name, Color& v) override {
        if (name == "startColor") v = startColor;
    }
    void visit(std::string_view name, SpriteRef& v) override {
        if (name == "sprite") v = sprite;
    }
    void visitEnum(std::string_view name, int& v, const EnumInfo& info) override {
        if (name != "preset") return;
        // The name is looked up in the enumeration's own table. A failed ASSERT leaves just this
        // function, so the test goes on with the failure recorded.
        ASSERT_TRUE(info.valueOf(preset, v)) << preset;
    }
    // The remaining field types are deliberately left untouched, so their values come from the
    // component and its preset.
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, int&) override {}
    void visit(std::string_view, std::string&) override {}
    void visit(std::string_view, Vec2&) override {}
    void visit(std::string_view, Vec3&) override {}
    void visit(std::string_view, std::vector<std::string>&) override {}
    void visit(std::string_view, Handle<Object>&) override {}
    void visit(std::string_view, std::vector<Handle<Object>>&) override {}
    void visit(std::string_view, ComponentRefBase&) override {}
    void visit(std::string_view, ClipRef&) override {}
    void visit(std::string_view, TemplateRef&) override {}
};

class Presets : public FxTest {
  protected:
    // A full-screen weather layer: an 800 × 600 rectangle centred on its pivot.
    ParticleEmitter& weatherLayer(const std::string& preset, float intensity = 1) {
        Object& layer = Object::createRoot(context, "RainPrefab2D");
        layer.transform().makeRect();
        layer.transform().setSizeDelta({800, 600});
        // The layer stays inactive until the component has its fields and is attached, so playback
        // starts with the chosen preset, intensity, tint and picture rather than with defaults.
        layer.setActive(false);
        auto component = context.registry().create("ParticleEmitter");
        TemplateFields fields;
        fields.preset = preset;
        fields.intensity = intensity;
        fields.startColor = {0.5f, 0.5f, 1, 1};
        fields.sprite = drop;
        // The visitor fills the fields before attach(), while the component does not yet belong to
        // an object.
        component->visitFields(fields);
        layer.attach(component);
        layer.setActive(true);
        return *layer.getComponent<ParticleEmitter>();
    }
    // An 8 × 40 picture without a bitmap; these tests check only that the reference arrives, and
    // never draw it.
    SpriteRef drop = std::make_shared<Sprite>(Sprite{"FX/rain", nullptr, {0, 0, 8, 40}});
};

TEST_F(Presets, RainFallsThroughItsAreaAtTheRateOfItsIntensity) {
    ParticleEmitter& rain = weatherLayer("Rain", 0);
    // The Rain preset supplies the motion, but must not overwrite the picture and tint set through
    // the fields.
    EXPECT_EQ(rain.settings().sprite, drop);
    EXPECT_EQ(rain.settings().startColor, (Color{0.5f, 0.5f, 1, 1}));
    frames(120);
    EXPECT_TRUE(rain.particles().empty()) << "intensity 0 emits nothing";
    rain.setIntensity(1);
    // Two seconds is well over the mean life of 0.7 s used below, so births and deaths have come
    // into balance.
    frames(120);
    // Steady state: the rate times the mean life.
    const double expected = rain.settings().rateOverTime * 0.7;
    // Lifetimes vary from drop to drop, hence the margin of 15 percent.
    EXPECT_NEAR(static_cast<double>(rain.particles().size()), expected, expected * 0.15);
    // Every drop falls from the top edge, and near the bottom they cover
    // the whole width, corners included.
    bool bottomLeft = false, bottomRight = false;
    for (const Particle& p : rain.particles()) {
        EXPECT_LT(p.velocity.y, 0);
        // The 600 high area is centred on the origin, so its top edge is at y = 300 and its bottom
        // at -300.
        EXPECT_LE(p.position.y, 300 + 1e-3);
        // Only drops in the lowest 100 units count for coverage. Below, each side must have one in
        // its outer 100 units of the 800 width.
        if (p.position.y > -200) continue;
        bottomLeft = bottomLeft || (p.position.x > -400 && p.position.x < -300);
        bottomRight = bottomRight || (p.position.x > 300 && p.position.x < 400);
    }
    EXPECT_TRUE(bottomLeft);
    EXPECT_TRUE(bottomRight);
}

TEST_F(Presets, SnowIsAlreadyFallingWhenShown) {
    ParticleEmitter& snow = weatherLayer("Snow");
    // In one frame a flake from the top edge would need 18000 units per second to reach the lower
    // half, so passing means the area was filled in advance.
    frames(1);
    // Starts at the top edge, so an empty list would fail the check on the lower half.
    float lowest = 300;
    for (const Particle& p : snow.particles()) lowest = std::min(lowest, p.position.y);
    EXPECT_GT(snow.particles().size(), 50u);
    EXPECT_LT(lowest, 0) << "flakes reach the lower half at once";
}

TEST_F(Presets, BurstsAreOneShotsThatFinish) {
    for (const char* preset : {"Smoke", "Sparkles", "Fireworks"}) {
        ParticleEmitter& burst = weatherLayer(preset);
        frames(1);
        // Equality after one frame also shows that no steady emission adds to the burst.
        EXPECT_EQ(static_cast<int>(burst.particles().size()), burst.settings().burstCount)
            << preset;
        // Without this, a preset with no burst at all would pass the comparison above as 0 == 0.
        EXPECT_GT(burst.settings().burstCount, 0) << preset;
        EXPECT_TRUE(burst.isPlaying()) << preset;
        // Two more seconds must outlast both the emission and the last particle, since isPlaying()
        // stays true while a one-shot's particles live.
        frames(120);
        EXPECT_FALSE(burst.isPlaying()) << preset;
        burst.object().destroy();
        // destroy() takes effect at the end of a frame, so one is run before the next preset's
        // layer is made.
        frames(1);
    }
}

// Size, speed and gravity must all grow by the same factor as the area; if gravity alone stayed
// fixed, the puff's path would change shape with its size.
TEST_F(Presets, PresetsScaleWithTheirArea) {
    const ParticleSettings small = smokePuffSettings({1, 1}, {0, 0});
    const ParticleSettings big = smokePuffSettings({100, 100}, {0, 0});
    EXPECT_FLOAT_EQ(big.startSize.y, small.startSize.y * 100);
    EXPECT_FLOAT_EQ(big.startSpeed.y, small.startSpeed.y * 100);
    EXPECT_FLOAT_EQ(big.gravity.y, small.gravity.y * 100);
    const ParticleSettings rain = rainSettings({800, 600}, {0, 50});
    // Rain is born along the top edge: the centre's y of 50 plus half the height, 300, gives 350.
    EXPECT_FLOAT_EQ(rain.shapeOffset.y, 350);
}

}  // namespace
}  // namespace engine::testing
