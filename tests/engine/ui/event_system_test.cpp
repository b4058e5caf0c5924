// The event system: presses, releases and clicks from the mouse and from
// touches, drags that a scroll view takes over, what takes a press, and
// buttons (listeners, tints, interactable).

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "ui_world.h"

namespace engine::testing {
namespace {

// Feeds mouse and touch input into a small UI world and checks which objects get presses, clicks
// and drags. EventSystemTest holds the world, one canvas and a click counter whose address goes to
// the buttons, and ScrollViewTest adds a scroll view on top of that. Input is given in screen
// pixels around kCentre, where a rectangle laid out at {0, 0} has its middle. A press is followed
// from the topmost graphic up to a handler, and a drag may then pass to an ancestor, which costs
// the pressed object its click.
const Vec2 kCentre{640, 360};

// Writes every pointer event it gets into `log`.
class Recorder : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(Recorder)
  public:
    std::string log;
    // Returned by receivesDrag(). While it is false, a drag that starts on this object goes to an
    // ancestor that answers true.
    bool drags = false;
    void onPointerDown(const PointerEvent&) override { log += "down "; }
    void onPointerUp(const PointerEvent&) override { log += "up "; }
    void onPointerClick(const PointerEvent&) override { log += "click "; }
    void onBeginDrag(const PointerEvent&) override { log += "begin "; }
    void onDrag(const PointerEvent&) override { log += "drag "; }
    void onEndDrag(const PointerEvent&) override { log += "end "; }
    bool receivesDrag() const override { return drags; }
};

class EventSystemTest : public ::testing::Test {
  protected:
    UiWorld world;
    // Must stay declared after `world`, because members are initialised in declaration order and
    // this one is built from it.
    Object& canvas = world.canvas("Canvas");
    int clicks = 0;
};

TEST_F(EventSystemTest, TapOnAButtonClicksItOnce) {
    world.button(canvas, "Button", centred({0, 0}, {100, 50}), &clicks);
    world.tap(kCentre);
    world.frame(3);
    EXPECT_EQ(clicks, 1);
    // The button reaches 50 pixels to each side of the centre, so a tap 200 away is outside it and
    // the count stays at 1.
    world.tap(kCentre + Vec2{200, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleaseMustBeOverThePressedButton) {
    int other = 0;
    world.button(canvas, "A", centred({0, 0}, {100, 50}), &clicks);
    world.button(canvas, "B", centred({200, 0}, {100, 50}), &other);
    world.press(kCentre);
    world.moveTo(kCentre + Vec2{200, 0});
    // B spans 150 to 250 pixels right of the centre, so the release lands on it. A was pressed but
    // not released on, and B was released on but not pressed, so neither clicks.
    world.release(kCentre + Vec2{200, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(other, 0);

    // Without a scroll view around it, wandering off and back still clicks.
    world.press(kCentre);
    world.moveTo(kCentre + Vec2{0, 200});
    world.moveTo(kCentre + Vec2{30, 0});
    // The pointer counts as dragging, yet the click survives because no handler above the button
    // asked for the drag.
    EXPECT_TRUE(world.events->isDragging());
    world.release(kCentre + Vec2{30, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AButtonsChildGraphicClicksTheButton) {
    Button& button = world.button(canvas, "Button", centred({0, 0}, {100, 50}), &clicks);
    // The label is the topmost graphic at the centre and has no handler of its own, so the press
    // has to climb to its parent.
    world.image(button.object(), "Label", centred({0, 0}, {40, 20}));
    world.tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ATargetWithoutHandlerBlocksWhatLiesBeneath) {
    world.button(canvas, "Button", centred({0, 0}, {100, 50}), &clicks);
    // As a later sibling the panel lies over the button. The press stops at the topmost graphic
    // even though nothing there handles it, instead of falling through.
    world.image(canvas, "Panel", centred({0, 0}, {300, 300}));
    world.tap(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(world.events->isPointerOverUi());
    world.moveTo({10, 10});
    EXPECT_FALSE(world.events->isPointerOverUi());
}

TEST_F(EventSystemTest, HandlersGetPressReleaseAndClickInOrder) {
    Image& area = world.image(canvas, "Area", centred({0, 0}, {100, 100}));
    Recorder& recorder = area.object().addComponent<Recorder>();
    world.press(kCentre);
    EXPECT_EQ(world.events->pressedObject(), &area.object());
    world.release(kCentre);
    EXPECT_EQ(recorder.log, "down up click ");

    recorder.log.clear();
    // The image is still hit, but a disabled handler must get no events.
    recorder.setEnabled(false);
    world.tap(kCentre);
    EXPECT_EQ(recorder.log, "");
}

TEST_F(EventSystemTest, ADragHandlerAboveTakesTheDragFromThePress) {
    // The holder has no graphic and cannot be hit itself. It is reached only as the parent of the
    // pressed area.
    Object& holder = world.rect(canvas, "Holder", centred({0, 0}, {400, 400}));
    Recorder& dragger = holder.addComponent<Recorder>();
    dragger.drags = true;
    Image& area = world.image(holder, "Area", centred({0, 0}, {100, 100}));
    Recorder& pressed = area.object().addComponent<Recorder>();

    world.press(kCentre);
    world.moveTo(kCentre + Vec2{5, 0});
    EXPECT_EQ(dragger.log, "") << "below the threshold";
    world.moveTo(kCentre + Vec2{15, 0});
    // The move to 15 crosses the threshold and logs both "begin" and "drag"; this one adds the
    // second "drag".
    world.moveTo(kCentre + Vec2{20, 0});
    world.release(kCentre + Vec2{20, 0});
    // The pressed object gets its "up" but no "click", since the drag went to another object.
    EXPECT_EQ(pressed.log, "down up ");
    EXPECT_EQ(dragger.log, "begin drag drag end ");
    EXPECT_EQ(world.events->pressedObject(), nullptr);
}

TEST_F(EventSystemTest, TouchesPressAndClickAndACancelledTouchDoesNot) {
    world.button(canvas, "Button", centred({0, 0}, {100, 50}), &clicks);
    world.input->setTouchSupported(true);
    // Down and up carry the same finger id, and a frame runs after each so that the event system
    // sees them separately.
    world.input->feedTouchDown(3, kCentre);
    world.frame();
    EXPECT_TRUE(world.events->isPointerDown());
    world.input->feedTouchUp(3, kCentre);
    world.frame();
    EXPECT_EQ(clicks, 1);

    world.input->feedTouchDown(4, kCentre);
    world.frame();
    // A cancel ends the press like a release does, but even over the button it must not count as a
    // click.
    world.input->feedTouchCancel(4);
    world.frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(world.events->isPointerDown());
}

TEST_F(EventSystemTest, ASecondFingerDoesNotEndTheFirstFingersPress) {
    world.button(canvas, "Button", centred({0, 0}, {100, 50}), &clicks);
    world.input->feedTouchDown(1, kCentre);
    world.frame();
    world.input->feedTouchDown(2, {10, 10});
    world.frame();
    // Finger 2 lands and lifts outside the button while finger 1 still holds it. The later click
    // shows that the first press survived this.
    world.input->feedTouchUp(2, {10, 10});
    world.frame();
    EXPECT_EQ(clicks, 0);
    world.input->feedTouchUp(1, kCentre);
    world.frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ListenersAddedOrRemovedAtRunTime) {
    Button& button = world.button(canvas, "Button", centred({0, 0}, {100, 50}));
    std::string ran;
    const auto a = button.onClick.addListener([&] { ran += "a"; });
    ClickEvent::ListenerId c = 0;
    button.onClick.addListener([&] {
        ran += "b";
        // The guard adds the third listener on the first click only; without it every click would
        // add another "c".
        if (c == 0) c = button.onClick.addListener([&] { ran += "c"; });
    });
    world.tap(kCentre);
    EXPECT_EQ(ran, "ab") << "a listener added during a click waits for the next one";
    world.tap(kCentre);
    EXPECT_EQ(ran, "ababc");

    button.onClick.removeListener(a);
    world.tap(kCentre);
    EXPECT_EQ(ran, "ababcbc");
    // The id is already gone, so this checks that removing it twice is tolerated.
    button.onClick.removeListener(a);
    button.onClick.removeAllListeners();
    world.tap(kCentre);
    EXPECT_EQ(ran, "ababcbc");
}

TEST_F(EventSystemTest, APressedButtonIsTintedUntilReleased) {
    Button& button = world.button(canvas, "Button", centred({0, 0}, {100, 50}));
    Image& graphic = *button.object().getComponent<Image>();
    graphic.color = {1, 0.5f, 1, 1};
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    world.press(kCentre);
    // The tint multiplies the graphic's own colour per channel, so green becomes 0.5 * 0.5 = 0.25.
    // The `color` field itself stays as set, which is what lets the release restore the look.
    EXPECT_EQ(graphic.drawColor(), (Color{0.5f, 0.25f, 0.5f, 1}));
    EXPECT_EQ(graphic.color, (Color{1, 0.5f, 1, 1}));
    EXPECT_EQ(world.events->currentSelected(), &button.object());
    world.release(kCentre);
    EXPECT_EQ(graphic.drawColor(), (Color{1, 0.5f, 1, 1}));
}

TEST_F(EventSystemTest, ButtonsThatAreNotInteractableDoNotClick) {
    Button& button = world.button(canvas, "Button", centred({0, 0}, {100, 50}), &clicks);
    Image& graphic = *button.object().getComponent<Image>();
    button.interactable = false;
    world.frame();
    EXPECT_EQ(graphic.drawColor(), button.disabledColor);
    world.tap(kCentre);
    EXPECT_EQ(clicks, 0);

    button.interactable = true;
    // The button allows clicks again, but a group on an ancestor can still veto them. Both flags
    // must be true for a click.
    CanvasGroup& group = canvas.addComponent<CanvasGroup>();
    group.interactable = false;
    world.tap(kCentre);
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    world.tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

// A vertical scroll view 200 units tall over content 600 tall, with a
// button in the content; inertia off unless a test turns it on.
class ScrollViewTest : public EventSystemTest {
  protected:
    ScrollViewTest() {
        Image& view = world.image(canvas, "Scroll View", centred({0, 0}, {200, 200}));
        scroll = &view.object().addComponent<ScrollRect>();
        // Anchors at opposite corners with a zero size delta make the viewport fill the view
        // exactly.
        Object& viewport =
            world.rect(view.object(), "Viewport", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        viewport.addComponent<RectMask2D>();
        // Anchored and pivoted at the top edge, so an anchored y of 0 shows the top of the
        // content, and larger values move it up to reveal what lies lower.
        content = &world.rect(viewport, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600}});
        world.button(*content, "renwu", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 100}},
                     &clicks);
        scroll->content = content->handle();
        scroll->viewport = viewport.handle();
        scroll->horizontal = false;
        scroll->inertia = false;
        world.frame();
    }
    // Scroll position in canvas units: 0 at the top, 600 - 200 = 400 at the bottom.
    float contentY() const { return content->transform().anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    Object* content = nullptr;
    // The view's top is 100 above the centre and the 100-tall button hangs from it, which puts the
    // button's middle 50 above the centre.
    const Vec2 onButton = kCentre + Vec2{0, 50};  // the button's centre on screen
};

TEST_F(ScrollViewTest, APressMovedThirtyPixelsScrollsInsteadOfClicking) {
    world.press(onButton);
    ASSERT_EQ(world.events->pressedObject()->name(), "renwu");
    world.moveTo(onButton + Vec2{0, 30});
    EXPECT_TRUE(world.events->isDragging());
    // The button loses its pressed state as soon as the scroll view takes the drag, not only at
    // the release.
    EXPECT_FALSE(content->find("renwu")->getComponent<Button>()->isPressed());
    world.release(onButton + Vec2{0, 30});
    EXPECT_EQ(clicks, 0);
    // The content follows the whole distance from the press; the pixels spent on reaching the
    // threshold are not lost.
    EXPECT_FLOAT_EQ(contentY(), 30);
}

TEST_F(ScrollViewTest, ASmallWobbleStillClicks) {
    world.press(onButton);
    // The distance is sqrt(9 + 36), about 6.7 pixels, which stays below the drag threshold.
    world.moveTo(onButton + Vec2{3, 6});
    world.release(onButton + Vec2{3, 6});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(contentY(), 0);
}

TEST_F(ScrollViewTest, TheContentStopsAtItsEdges) {
    world.press(onButton);
    world.moveTo(onButton + Vec2{0, -100});
    EXPECT_FLOAT_EQ(contentY(), 0) << "the top cannot come down into the view";
    world.moveTo(onButton + Vec2{0, 300});
    world.moveTo(onButton + Vec2{0, 900});
    world.release(onButton + Vec2{0, 900});
    EXPECT_FLOAT_EQ(contentY(), 400) << "the bottom stops at the view's bottom";
    EXPECT_FLOAT_EQ(content->transform().anchoredPosition().x, 0);
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewStaysAtItsPivotSide) {
    // With 120 units of content in a 200-unit view there is no room to scroll, so the drag must
    // leave it at 0.
    content->transform().setSizeDelta({0, 120});
    world.press(onButton);
    world.moveTo(onButton + Vec2{0, 60});
    EXPECT_FLOAT_EQ(contentY(), 0);
    world.release(onButton + Vec2{0, 60});
    content->transform().setAnchoredPosition({0, 50});
    world.frame();
    EXPECT_FLOAT_EQ(contentY(), 0) << "clamping also brings back content moved by code";
}

TEST_F(ScrollViewTest, WithInertiaTheContentGlidesOnAndStops) {
    scroll->inertia = true;
    world.press(onButton);
    // Several steady moves give the scroll view a speed to carry on with after the release.
    for (int i = 1; i <= 4; ++i) world.moveTo(onButton + Vec2{0, 20.0f * i});
    world.release(onButton + Vec2{0, 80});
    const float released = contentY();
    world.frame(5);
    EXPECT_GT(contentY(), released);
    world.frame(600);
    // The comparison is exact, so the speed has to end at zero and not merely become very small.
    EXPECT_EQ(scroll->velocity(), Vec2{});
    EXPECT_LE(contentY(), 400);
    const float settled = contentY();
    world.frame(10);
    EXPECT_FLOAT_EQ(contentY(), settled);
}

}  // namespace
}  // namespace engine::testing
