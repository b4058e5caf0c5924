// AnimPlay: a skeletal animation restarted on a fresh copy of its object,
// in the old object's place, with the caller's reference following the copy.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/anim_sources.h"
#include "engine/anim/armature.h"
#include "engine/anim/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/core/game_manager.h"

namespace town {
namespace {

// Checks that AnimPlay swaps an armature's object for a fresh copy in the same place among its
// siblings and plays the requested animation on it. The fixture installs the animation module,
// then connects two callbacks that supply a small sprite for a path and the same animation data
// whatever the path. The test starts one animation, calls AnimPlay, follows the caller's reference
// to the copy and counts frames until completion is reported.
constexpr double kFrame = 1.0 / 60.0;

class AnimPlayTest : public ::testing::Test {
  protected:
    engine::Context context;
    AnimPlayTest() {
        context.log().setEchoToStderr(false);
        engine::anim::install(context);
        engine::connectAnimSources(
            context,
            [](const std::string& path) -> engine::SpriteRef {
                auto sprite = std::make_shared<engine::Sprite>();
                // Keeping the path lets a test tell which picture is showing.
                sprite->path = path;
                sprite->region = {0, 0, 4, 4};
                return sprite;
            },
            [](const std::string&) -> std::optional<nlohmann::json> {
                // Two pictures at 2 a second make each animation one second long, which is 60
                // frames here.
                return nlohmann::json::parse(R"({"fps": 2, "animations": {
                    "idle": {"frames": ["logo/idle_0", "logo/idle_1"], "loop": true},
                    "show": {"frames": ["logo/show_0", "logo/show_1"], "loop": false}}})");
            });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
};

TEST_F(AnimPlayTest, CopyTakesThePlaceAndPlaysTheAnimationItsNumberOfTimes) {
    engine::Object& intro = engine::Object::createRoot(context, "Intro");
    // With a sibling on each side the logo sits at index 1, so a copy put at the front or the end
    // would be noticed.
    intro.createChild("before");
    engine::Object& logo = intro.createChild("logo");
    intro.createChild("after");
    auto& original = logo.addComponent<engine::Armature>();
    original.setAnimationData("logo/anim");
    original.play("idle");
    // Runs idle past its first picture, so the copy has to start afresh and not carry on from
    // here.
    frames(40);

    engine::ComponentRef<engine::Armature> armature(&original);
    int completed = 0;
    GameManager& game = GameManager::Main();
    game.AnimPlay(armature, "show", 2);
    engine::Armature* copy = armature.get();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &original);
    // The listener goes on the copy, which exists only once AnimPlay has returned.
    copy->addEventListener("complete", [&](const engine::ArmatureEvent&) { ++completed; });
    EXPECT_EQ(game.gameanim.get(), &copy->object());
    EXPECT_EQ(copy->lastAnimationName(), "show");
    EXPECT_EQ(copy->currentSprite()->path, "logo/show_0");

    frames(1);  // the old object goes at the end of the frame
    ASSERT_EQ(intro.childCount(), 3u);
    EXPECT_EQ(intro.child(1), &copy->object());
    EXPECT_EQ(copy->object().name(), "logo");
    EXPECT_EQ(intro.child(0)->name(), "before");
    EXPECT_EQ(intro.child(2)->name(), "after");

    // With the frame above this makes 119, one short of the 120 that two plays take.
    frames(118);  // two plays of one second each
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace town
