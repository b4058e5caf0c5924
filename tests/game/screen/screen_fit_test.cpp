// The canvas fit to the screen's shape, kept through resizes, and Escape
// as back on the desktop.

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "game/screen/escape_back.h"
#include "game/screen/screen_audo_change.h"
#include "screen_world.h"

namespace town::testing {
namespace {

TEST(ScreenAudoChange, WiderScreensFitTheHeightAndResizesRefit) {
    ScreenWorld world;
    world.context.single<engine::ScreenInfo>().size = {1920, 1080};
    engine::Object& ui = engine::Object::createRoot(world.context, "Canvas");
    // Kept inactive until the scaler and the fit are both set up, so they go live with the
    // reference resolution already in place.
    ui.setActive(false);
    ui.transform().makeRect();
    ui.addComponent<engine::Canvas>();
    auto& scaler = ui.addComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::UiScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    // Neither 0 nor 1, so the match of 0 expected in the first case can't be a leftover of this
    // setup.
    scaler.matchWidthOrHeight = 0.5f;
    auto& fit = ui.addComponent<ScreenAudoChange>();
    ui.setActive(true);

    // At match 0 the scale is width / 1920: 1440 x 1080 gives 0.75 and a canvas height of 1080 /
    // 0.75 = 1440. At match 1 it is height / 1080: 2340 x 1080 gives 1, so the width stays 2340.
    const struct {
        engine::Vec2 screen;
        float match;
        engine::Vec2 canvas;  // the canvas rectangle in canvas units
    } cases[] = {
        {{1920, 1080}, 0, {1920, 1080}},  // the reference shape fits the width
        {{2340, 1080}, 1, {2340, 1080}},  // wider: the reference height
        {{1440, 1080}, 0, {1920, 1440}},  // narrower: the reference width
        {{1280, 720}, 0, {1920, 1080}},  {{720, 1280}, 0, {1920, 3413.33f}},
    };
    // The cases share one canvas, so each is a resize from the one before; the third must bring
    // the match back from 1 to 0.
    for (const auto& c : cases) {
        world.context.single<engine::ScreenInfo>().size = c.screen;
        world.frames(2);
        EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.match) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(fit.oldscreen.x, c.screen.x);
        const engine::Vec2 size = ui.transform().rectSize();
        EXPECT_NEAR(size.x, c.canvas.x, 0.5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(size.y, c.canvas.y, 0.5f) << c.screen.x << "x" << c.screen.y;
    }
    // Still about 1.78 after the last screen of 720 x 1280, so resizes leave this ratio alone.
    EXPECT_FLOAT_EQ(fit.screen, 1920.0f / 1080.0f);
}

TEST(EscapeBack, EscapePressesAShownBackButtonOnTheDesktop) {
    // Each case without a click differs from the first in one condition only.
    const struct {
        engine::DeviceProfile device;
        bool shown;
        int clicks;
    } cases[] = {{engine::DeviceProfile::Desktop, true, 1},
                 {engine::DeviceProfile::Desktop, false, 0},
                 {engine::DeviceProfile::Android, true, 0}};
    for (const auto& c : cases) {
        ScreenWorld world(c.device);
        engine::Object& ui = engine::Object::createRoot(world.context, "Canvas");
        ui.transform().makeRect();
        ui.addComponent<engine::Canvas>();
        engine::Object& back = ui.createChild("Back");
        back.transform().makeRect();
        back.addComponent<engine::Image>();
        int clicks = 0;
        back.addComponent<engine::Button>().onClick.addListener([&] { ++clicks; });
        back.addComponent<EscapeBack>();
        // Runs with the button still shown, so the hidden case covers one that was live before.
        world.frames(1);
        back.setActive(c.shown);
        world.input->feedKey(engine::Key::Escape, true);
        world.input->feedKey(engine::Key::Escape, false);
        // Several frames, so a press counted again on a later frame would show as extra clicks.
        world.frames(3);
        EXPECT_EQ(clicks, c.clicks);
    }
}

}  // namespace
}  // namespace town::testing
