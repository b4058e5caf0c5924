// The weather layer through the dial's cycle: music, the night overlay,
// the rain's fade-in, the snow; and effects that remove themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/particle_emitter.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/life/firework_destroy.h"
#include "game/life/weather_contorler.h"
#include "tests/game/life/life_world.h"

namespace town {
namespace {

// Switches the weather through GameManager and reads the outcome back from the weather layer and
// the AudioManager. SetUp instantiates the layer under world.map and runs one step, so a test
// starts from the layer's initial state. Tests then call change, let time pass with seconds, and
// compare overlay alpha, rain intensity, the snow's active flag and the clip path. The last test
// leaves the weather alone and watches an effect object remove itself.
class WeatherTest : public ::testing::Test {
  protected:
    testing::LifeWorld world;
    WeatherContorler* weather = nullptr;

    void SetUp() override {
        engine::Object* layer =
            engine::instantiateTemplate(world.context, "Prefab/Game/Weather", world.map);
        ASSERT_NE(layer, nullptr);
        weather = layer->getComponent<WeatherContorler>();
        ASSERT_NE(weather, nullptr);
        world.step();
    }
    void change(Weather w) { GameManager::Main().Changeweather(w); }
    // Steps are 0.02 s long. Adding 0.5 rounds to the nearest count; without it a float quotient
    // just under 55 for 1.1 s would run only 54 steps.
    void seconds(float s) { world.step(static_cast<int>(s / 0.02f + 0.5f)); }
    float night() { return weather->night->color.a; }
    float rain() { return weather->rain->intensity(); }
    bool snowing() { return weather->snow->activeSelf(); }
    std::string music() {
        const AudioManager* audio = AudioManager::Main();
        const auto clip = audio ? audio->Audio() : nullptr;
        return clip ? clip->path : "none";
    }
};

TEST_F(WeatherTest, StartsSunnyAndRegistered) {
    EXPECT_EQ(GameManager::Main().weather.get(), weather);
    EXPECT_EQ(music(), "Audio/背景音乐/晴天");
    ASSERT_TRUE(weather->night && weather->rain && weather->snow);
    EXPECT_EQ(night(), 0);
    EXPECT_EQ(rain(), 0);
    EXPECT_FALSE(snowing());
}

TEST_F(WeatherTest, TheDialsCycleStepByStep) {
    struct Step {
        Weather weather;
        const char* music;
        float night;  // after the 1 s fade
        float rain;   // 1 s after the change
        bool snow;
    };
    // The order matters, because each step starts from the state the one before it left: rain
    // expects the 阴天 clip only because nosun started it.
    const Step cycle[] = {
        {Weather::nosun, "Audio/背景音乐/阴天", 0.5f, 0, false},
        {Weather::rain, "Audio/背景音乐/阴天", 0.2f, 1, false},  // the cloud music goes on
        {Weather::snow, "Audio/背景音乐/下雪", 0.2f, 0, true},
        {Weather::sun, "Audio/背景音乐/晴天", 0, 0, false},
    };
    for (const Step& s : cycle) {
        const std::string what = toText(s.weather);
        // Drops the sounds started so far, so that the check at the end of the loop sees only
        // those this change starts.
        world.sounds();
        change(s.weather);
        seconds(1.1f);
        EXPECT_EQ(music(), s.music) << what;
        EXPECT_NEAR(night(), s.night, 1e-4) << what;
        EXPECT_NEAR(rain(), s.rain, 1e-4) << what;
        EXPECT_EQ(snowing(), s.snow) << what;
        const auto started = world.sounds();
        // Compares two truths: rain must start no sound, and the other three must start at least
        // one.
        EXPECT_EQ(started.empty(), s.weather == Weather::rain) << what;
    }
}

TEST_F(WeatherTest, RainGrowsToFullStrengthInOneSecondAndStays) {
    change(Weather::nosun);
    seconds(1);
    change(Weather::rain);
    seconds(0.5f);
    // Full strength in 1 s means 0.02 more per step, so the tolerance lets the rain be one step
    // early or late.
    EXPECT_NEAR(rain(), 0.5f, 0.021f);
    seconds(0.5f);
    EXPECT_NEAR(rain(), 1, 1e-4);
    seconds(3);
    EXPECT_EQ(rain(), 1);
}

TEST_F(WeatherTest, SnowStopsTheRainAtOnceAndSunFadesTheOverlayOut) {
    change(Weather::rain);
    seconds(2);
    change(Weather::snow);
    // Read with no step in between, so the change itself has to stop the rain rather than a later
    // update.
    EXPECT_EQ(rain(), 0);
    EXPECT_TRUE(snowing());
    seconds(2);
    EXPECT_EQ(rain(), 0);
    EXPECT_NEAR(night(), 0.2f, 1e-4);

    change(Weather::sun);
    EXPECT_FALSE(snowing());
    // The ease gives 1 - (1 - 0.5)^2 = 0.75 at half time, which leaves 0.05 of the 0.2 alpha.
    seconds(0.5f);
    // Half way through the default out-quad ease: three quarters of the way.
    EXPECT_NEAR(night(), 0.2f * 0.25f, 0.01f);
    seconds(0.6f);
    EXPECT_NEAR(night(), 0, 1e-4);
}

TEST_F(WeatherTest, AnEffectObjectGoesOnceItsEffectHasPlayed) {
    engine::Object& firework = world.rect(*world.map, "firework");
    auto& effect = firework.addComponent<engine::ParticleEmitter>();
    // A looping effect would never finish. This one emits for 0.5 s and its particles live 0.3 s,
    // so it is over by 0.8 s: the object must exist at 0.4 s and be gone at 1.4 s.
    effect.settings().looping = false;
    effect.settings().duration = 0.5f;
    effect.settings().startLifetime = {0.3f, 0.3f};
    effect.settings().burstCount = 5;
    firework.addComponent<FireworkDestroy>();
    const engine::Handle<engine::Object> handle = firework.handle();
    seconds(0.4f);
    EXPECT_TRUE(handle);
    seconds(1);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace town
