// Layout groups: where children land for a table of alignments, padding,
// spacing and size control; inactive children take no place.

#include <gtest/gtest.h>

#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_world.h"

namespace engine::testing {
namespace {

struct LayoutCase {
    const char* name;
    TextAnchor alignment;
    bool controlWidth;
    bool controlHeight;
    std::vector<Rect> expected;  // children's rectangles in the group's space
};

// The group is 200 x 300 with its pivot at the centre (so its space runs
// from (-100, -150) to (100, 150)); padding 10 left, 20 right, 30 top,
// 40 bottom leave an inner box from x -90 to 80 and y -110 to 120; spacing
// 5; children 50 x 40 and 80 x 60, 105 tall together.
TEST(LayoutGroupTest, VerticalGroupPlacesChildrenTopDown) {
    const std::vector<LayoutCase> cases = {
        {"upper left", TextAnchor::UpperLeft, false, false, {{-90, 80, 50, 40}, {-90, 15, 80, 60}}},
        {"middle center",
         TextAnchor::MiddleCenter,
         false,
         false,
         {{-30, 17.5f, 50, 40}, {-45, -47.5f, 80, 60}}},
        {"lower right",
         TextAnchor::LowerRight,
         false,
         false,
         {{30, -45, 50, 40}, {0, -110, 80, 60}}},
        {"width controlled",
         TextAnchor::UpperCenter,
         true,
         false,
         {{-90, 80, 170, 40}, {-90, 15, 170, 60}}},
        {"height shared",
         TextAnchor::UpperLeft,
         false,
         true,
         {{-90, 7.5f, 50, 112.5f}, {-90, -110, 80, 112.5f}}},
    };
    for (const auto& c : cases) {
        UiWorld world;
        Object& canvas = world.canvas("Canvas");
        Object& group = world.rect(canvas, "Group", centred({0, 0}, {200, 300}));
        VerticalLayoutGroup& layout = group.addComponent<VerticalLayoutGroup>();
        layout.paddingLeft = 10;
        layout.paddingRight = 20;
        layout.paddingTop = 30;
        layout.paddingBottom = 40;
        layout.spacing = 5;
        layout.childAlignment = c.alignment;
        layout.childControlWidth = c.controlWidth;
        layout.childControlHeight = c.controlHeight;
        Object& a = world.rect(group, "A", centred({0, 0}, {50, 40}));
        world.rect(group, "Hidden", centred({0, 0}, {10, 10})).setActive(false);
        Object& b = world.rect(group, "B", {{1, 0}, {1, 0}, {0, 0}, {7, 7}, {80, 60}});
        world.frame();
        const Object* children[] = {&a, &b};
        for (int i = 0; i < 2; ++i) {
            const Transform& t = children[i]->transform();
            Rect r = t.localRect();
            r.x += t.localPosition().x;
            r.y += t.localPosition().y;
            expectRectNear(r, c.expected[i], std::string(c.name) + " child " + std::to_string(i));
        }
    }
}

TEST(LayoutGroupTest, HorizontalGroupLinesChildrenUpFromTheLeft) {
    UiWorld world;
    Object& canvas = world.canvas("Canvas");
    Object& group = world.rect(canvas, "Row", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100}});
    HorizontalLayoutGroup& layout = group.addComponent<HorizontalLayoutGroup>();
    layout.spacing = 10;
    layout.childAlignment = TextAnchor::MiddleLeft;
    Object& a = world.rect(group, "A", centred({0, 0}, {40, 20}));
    Object& b = world.rect(group, "B", centred({0, 0}, {60, 80}));
    layout.apply();
    expectRectNear(screenRect(a), {0, 40, 40, 20}, "A");
    expectRectNear(screenRect(b), {50, 10, 60, 80}, "B");
}

}  // namespace
}  // namespace engine::testing
