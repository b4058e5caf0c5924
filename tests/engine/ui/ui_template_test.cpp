// UI built from template JSON by the field and enumeration names templates
// use, and deep copies of a UI tree: references stay inside the copy and a
// copied canvas keeps one screen-space root.

#include <gtest/gtest.h>

#include "engine/core/instantiate.h"
#include "engine/resources/object_builder.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_screen_root.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_world.h"

namespace engine::testing {
namespace {

// The palette below is built into a live UI tree by the fixture before each test, and the tests
// then reach its objects by path from the root. They check the values read from the text, the
// layout and a tap after real frames, and a deep copy made beside the original. Paths inside the
// template start at the object that holds the component, so the names here and the references
// between them must change together.
const char* kPalette = R"({
  "name": "Canvas", "rect": {},
  "components": [
    {"type": "Canvas", "renderMode": "screenSpaceOverlay", "sortingOrder": 2},
    {"type": "CanvasScaler", "uiScaleMode": "scaleWithScreenSize",
     "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
    {"type": "GraphicRaycaster"}],
  "children": [{
    "name": "Scroll View", "rect": {"size": [600, 450]},
    "components": [
      {"type": "Image", "color": "#FFFFFF80"},
      {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
       "horizontal": false, "movementType": "clamped", "inertia": false}],
    "children": [{
      "name": "Viewport",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "components": [{"type": "RectMask2D"}],
      "children": [{
        "name": "Content",
        "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 900]},
        "components": [{"type": "VerticalLayoutGroup", "spacing": 10, "paddingTop": 15,
                        "childAlignment": "upperCenter"}],
        "children": [
          {"name": "renwu", "rect": {"size": [150, 150]},
           "components": [{"type": "Image", "imageType": "simple",
                           "alphaHitTestMinimumThreshold": 0.1},
                          {"type": "Button", "targetGraphic": ".",
                           "pressedColor": [0.5, 0.5, 0.5, 1]}]},
          {"name": "label", "rect": {"size": [300, 60]},
           "components": [{"type": "Text", "text": "兔子 Rabbit", "fontSize": 30,
                           "fontStyle": "bold", "alignment": "middleCenter",
                           "horizontalOverflow": "overflow", "raycastTarget": false}]}]
      }]
    }]
  }]
})";

// GoogleTest makes a new fixture for each test, so a click listener or a copy made in one test
// does not reach another. The tree lives in the context of world, and root is a plain pointer into
// it.
class UiTemplateTest : public ::testing::Test {
  protected:
    // The template is local and gone when the constructor returns, so the tests work on the built
    // objects alone. Malformed JSON makes parse throw, which fails the test before its body runs.
    UiTemplateTest() {
        Template t{"UI/Palette", nlohmann::json::parse(kPalette)};
        root = instantiateTemplate(world.context, t, nullptr);
    }

    UiWorld world;
    Object* root = nullptr;
};

TEST_F(UiTemplateTest, FieldsAndEnumerationsReadByTheirNames) {
    ASSERT_NE(root, nullptr);
    // A line still in the log after the build counts as a failure and its text is shown.
    // ADD_FAILURE does not stop the test, so the checks below still run.
    for (const LogLine& line : world.context.log().recent()) ADD_FAILURE() << line.text;

    const Canvas& canvas = *root->getComponent<Canvas>();
    EXPECT_EQ(canvas.sortingOrder, 2);
    // No frame has run yet, so the scale must be right as soon as the tree is built. A 1280 x 720
    // screen against 1920 x 1080 gives 2/3 on both axes.
    EXPECT_NEAR(canvas.scaleFactor(), 720.0f / 1080.0f, 1e-5);
    const ScrollRect& scroll = *root->find("Scroll View")->getComponent<ScrollRect>();
    EXPECT_EQ(scroll.content.get(), root->find("Scroll View/Viewport/Content"));
    EXPECT_FALSE(scroll.horizontal);
    // Hex 80 is 128, so alpha is 128/255, about 0.502. The comparison is exact, so the reader has
    // to reach the same float.
    EXPECT_EQ(root->find("Scroll View")->getComponent<Image>()->color.a, 128 / 255.0f);
    const Text& label = *root->find("Scroll View/Viewport/Content/label")->getComponent<Text>();
    EXPECT_EQ(label.fontStyle, FontStyle::Bold);
    EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label.horizontalOverflow, HorizontalWrapMode::Overflow);
    EXPECT_FALSE(label.raycastTarget);
    Object& renwu = *root->find("Scroll View/Viewport/Content/renwu");
    // In the template "." means the button's own object, and the reference ends at the Image on
    // it.
    EXPECT_EQ(renwu.getComponent<Button>()->targetGraphic.get(), renwu.getComponent<Image>());
    EXPECT_FLOAT_EQ(renwu.getComponent<Image>()->alphaHitTestMinimumThreshold, 0.1f);
}

// The scroll view is 600 x 450 canvas units = 400 x 300 pixels, centred, so
// its top is at 510; the layout puts the 150-unit (100-pixel) button 15
// units (10 pixels) below the content's top.
TEST_F(UiTemplateTest, TheBuiltPaletteLaysOutAndTakesTaps) {
    Object& renwu = *root->find("Scroll View/Viewport/Content/renwu");
    int clicks = 0;
    renwu.getComponent<Button>()->onClick.addListener([&] { ++clicks; });
    world.frame();
    // Layout happens in the frame above. The button is 100 pixels wide around x = 640, so it
    // starts at 590; its top is 510 - 10 = 500 and its bottom 400, with y growing upwards.
    expectRectNear(screenRect(renwu), {590, 400, 100, 100}, "button on screen");
    world.tap({640, 450});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTemplateTest, ACopyPointsInsideItselfAndHasOneScreenRoot) {
    // The original stays alive beside the copy, so a reference left pointing at it would not be
    // null. Comparing with objects found from the copy's own root is what reveals it.
    Object& copy = instantiate(*root, nullptr);
    // getComponents gathers all matches, so a second screen root on the copied canvas would show
    // as 2.
    EXPECT_EQ(copy.getComponents<CanvasScreenRoot>().size(), 1u);
    const ScrollRect& scroll = *copy.find("Scroll View")->getComponent<ScrollRect>();
    EXPECT_EQ(scroll.content.get(), copy.find("Scroll View/Viewport/Content"));
    EXPECT_EQ(scroll.viewport.get(), copy.find("Scroll View/Viewport"));
    Object& renwu = *copy.find("Scroll View/Viewport/Content/renwu");
    EXPECT_EQ(renwu.getComponent<Button>()->targetGraphic.get(), renwu.getComponent<Image>());
    EXPECT_EQ(renwu.getComponent<Button>()->pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
}

}  // namespace
}  // namespace engine::testing
