// UI hit tests against one canvas: a button under overlays of various names
// ("miss" is see-through), the getAll form, anything-hit, and the topmost
// object of a canvas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "game/core/game_manager.h"

namespace town {
namespace {

// The rects below keep their default position, so this one point is expected to lie inside the
// panel, the button and the overlays at once, while kNowhere lies outside all of them.
constexpr engine::Vec2 kOnButton{640, 360};
constexpr engine::Vec2 kNowhere{20, 20};

// The Image gives the object a graphic for the raycaster to find.
engine::Object& rect(engine::Object& parent, const std::string& name, engine::Vec2 size) {
    engine::Object& o = parent.createChild(name);
    o.transform().makeRect();
    o.transform().setSizeDelta(size);
    o.addComponent<engine::Image>();
    return o;
}

// The context is declared first because the canvas initialiser needs it, and members are built in
// order of declaration.
struct Scene {
    engine::Context context;
    engine::Object& canvas = engine::Object::createRoot(context, "Canvas");
    engine::Object* button = nullptr;

    explicit Scene(const std::vector<std::string>& overlays) {
        canvas.transform().makeRect();
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::GraphicRaycaster>();
        engine::Object& panel = rect(canvas, "panel", {600, 400});
        button = &rect(panel, "play", {200, 100});
        // Later siblings lie on top; these cover the button.
        for (const auto& name : overlays) rect(canvas, name, {300, 200});
    }
};

TEST(UiHitTest, ButtonUnderOverlaysTable) {
    struct Case {
        // touch is the answer expected of GetTouch with false, touchAll with true, and topmost the
        // name expected of GetCanvasTouch. For {"cover", "miss"} the hits from the top are miss,
        // cover, play: the single form skips miss and stops at cover, so false; the getAll form
        // goes on to play, so true; GetCanvasTouch skips nothing and gives miss.
        std::vector<std::string> overlays;
        bool touch, touchAll;
        std::string topmost;
    };
    const Case cases[] = {
        {{}, true, true, "play"},
        {{"miss"}, true, true, "miss"},
        {{"miss", "miss"}, true, true, "miss"},
        {{"cover"}, false, true, "cover"},
        {{"cover", "miss"}, false, true, "miss"},  // the first non-"miss" decides
        {{"play"}, true, true, "play"},            // compared by name, not identity
    };
    for (const Case& c : cases) {
        Scene scene(c.overlays);
        std::string what;
        for (const auto& o : c.overlays) what += o + " ";
        // Main() takes no context, so it is asked for again once this row's Scene stands, not kept
        // from row to row.
        GameManager& game = GameManager::Main();
        EXPECT_EQ(game.GetTouch(*scene.button, false, kOnButton), c.touch) << what;
        EXPECT_EQ(game.GetTouch(*scene.button, true, kOnButton), c.touchAll) << what;
        EXPECT_TRUE(game.GetTouchAnything(*scene.button, kOnButton)) << what;
        engine::Object* top = game.GetCanvasTouch(scene.canvas, kOnButton);
        ASSERT_NE(top, nullptr) << what;
        EXPECT_EQ(top->name(), c.topmost) << what;
        EXPECT_EQ(game.pointerEventData.position, kOnButton);
        EXPECT_EQ(game.pointerEventData.pressPosition, kOnButton);
    }
}

TEST(UiHitTest, NothingUnderThePoint) {
    Scene scene({"miss"});
    GameManager& game = GameManager::Main();
    EXPECT_FALSE(game.GetTouch(*scene.button, false, kNowhere));
    EXPECT_FALSE(game.GetTouch(*scene.button, true, kNowhere));
    EXPECT_FALSE(game.GetTouchAnything(*scene.button, kNowhere));
    EXPECT_EQ(game.GetCanvasTouch(scene.canvas, kNowhere), nullptr);
    // An empty hit list shows that no hits linger after a query that found nothing.
    EXPECT_TRUE(game.results.empty());
}

TEST(UiHitTest, DefaultPositionIsThePointer) {
    Scene scene({"miss"});
    auto& input = scene.context.single<engine::Input>();
    input.feedMouseMove(kOnButton);
    // The fed position is sampled before the query, which gets no point of its own and has to take
    // the pointer's.
    input.sample();
    GameManager& game = GameManager::Main();
    EXPECT_TRUE(game.GetTouch(*scene.button, false));
    input.feedMouseMove(kNowhere);
    input.sample();
    EXPECT_FALSE(game.GetTouchAnything(*scene.button));
}

TEST(UiHitTest, WithoutARaycasterNothingIsHitAndItIsLogged) {
    engine::Context context;
    // The error is expected here, so it is kept off stderr; the log still records it for the check
    // below.
    context.log().setEchoToStderr(false);
    engine::Object& bare = engine::Object::createRoot(context, "Bare");
    EXPECT_FALSE(GameManager::Main().GetTouchAnything(bare, kOnButton));
    EXPECT_EQ(GameManager::Main().GetCanvasTouch(bare, kOnButton), nullptr);
    EXPECT_TRUE(context.log().contains(engine::LogLevel::Error,
                                       "UI hit test on Bare: it has no raycaster"));
}

}  // namespace
}  // namespace town
