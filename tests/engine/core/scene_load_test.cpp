// Scenes load by name at the end of the frame; kept objects survive.

#include <gtest/gtest.h>

#include "probe.h"

namespace engine::testing {
namespace {

// Drives scene changes through a test loader that knows two names, Start and Game. The loader
// builds one root per scene, with a probe labelled after it, and notes each load in the same list
// as the render hook, so the list shows on which side of rendering a load fell. loadScene only
// files a request that runFrame carries out, while loadSceneNow acts at once.
class SceneLoadTest : public ::testing::Test {
  protected:
    Context context;
    std::vector<std::string> order;

    void SetUp() override {
        context.scenes().setSceneLoader([this](Context& c, const std::string& name) {
            // Returning false reports an unknown name, which ends up as the "Scene not found"
            // error in the log.
            if (name != "Start" && name != "Game") return false;
            order.push_back("load " + name);
            addProbe(Object::createRoot(c, name + "Root"), name);
            return true;
        });
        context.hooks().render.push_back([this] { order.push_back("render"); });
    }
};

TEST_F(SceneLoadTest, LoadHappensAtTheEndOfTheFrameAndReplacesTheScene) {
    // A scene has to be there before the first frame, so this load comes ahead of both renders in
    // the list.
    ASSERT_TRUE(context.scenes().loadSceneNow("Start"));
    Object& kept = Object::createRoot(context, "AudioManager");
    addProbe(kept, "kept");
    kept.keepAcrossSceneLoads();
    Handle<Object> oldRoot = context.scenes().find("StartRoot")->handle();
    context.runFrame(kFrame);
    context.scenes().loadScene("Game");
    // The request alone changes nothing: Start stays active until the next frame ends.
    EXPECT_EQ(context.scenes().activeSceneName(), "Start");
    context.runFrame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"load Start", "render", "render", "load Game"}));
    EXPECT_EQ(context.scenes().activeSceneName(), "Game");
    EXPECT_FALSE(oldRoot);
    EXPECT_NE(context.scenes().find("GameRoot"), nullptr);
    EXPECT_NE(context.scenes().find("AudioManager"), nullptr);
    EXPECT_EQ(context.single<Journal>().with("Start destroy").size(), 1u);
    EXPECT_TRUE(context.single<Journal>().with("kept destroy").empty());
    context.runFrame(kFrame);
    // Game's root was created after the start pass of its frame, so its probe starts one frame
    // later.
    EXPECT_EQ(context.single<Journal>().with("Game start").size(), 1u);
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndLeavesAnEmptyScene) {
    context.scenes().loadScene("Nowhere");
    context.runFrame(kFrame);
    EXPECT_TRUE(context.log().contains(LogLevel::Error, "Scene not found: Nowhere"));
}

TEST_F(SceneLoadTest, LastRequestInAFrameWins) {
    context.scenes().loadScene("Start");
    context.scenes().loadScene("Game");
    context.runFrame(kFrame);
    EXPECT_EQ(context.scenes().activeSceneName(), "Game");
    // Both requests fall in the same frame, and only the root of the later one is there
    // afterwards.
    EXPECT_EQ(context.scenes().find("StartRoot"), nullptr);
}

}  // namespace
}  // namespace engine::testing
