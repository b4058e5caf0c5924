#pragma once
// The smallest UI world: a context with input and the UI installed, a
// screen of a given size, and helpers that build canvases, images and
// buttons in code and drive the mouse through the real frame (input
// sample, then the UI event stage).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/install.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/install.h"
#include "engine/ui/screen_info.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_raycast.h"

namespace engine::testing {

constexpr double kFrame = 1.0 / 60.0;

// A rectangle of `size` whose pivot sits `position` away from the parent's centre.
inline RectLayout centred(Vec2 position, Vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

inline void expectRectNear(const Rect& actual, const Rect& expected, const std::string& what,
                           float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, tolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, tolerance) << what;
}

class UiWorld {
  public:
    explicit UiWorld(Vec2 screen = {1280, 720}) {
        context.log().setEchoToStderr(false);
        context.single<ScreenInfo>().size = screen;
        input::install(context);
        ui::install(context);
        input = &context.single<Input>();
        events = context.findSingle<EventSystem>();
    }

    // A root canvas with a raycaster (an overlay: one canvas unit = one
    // pixel). Its fields are set before it wakes, as a template's would be.
    Object& canvas(const std::string& name, int sortingOrder = 0,
                   RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        Object& object = Object::createRoot(context, name);
        object.setActive(false);
        object.transform().makeRect();
        Canvas& canvas = object.addComponent<Canvas>();
        canvas.renderMode = mode;
        canvas.sortingOrder = sortingOrder;
        object.addComponent<GraphicRaycaster>();
        object.setActive(true);
        return object;
    }

    Object& rect(Object& parent, const std::string& name, const RectLayout& layout) {
        Object& object = parent.createChild(name);
        object.transform().makeRect();
        object.transform().setLayout(layout);
        return object;
    }

    Image& image(Object& parent, const std::string& name, const RectLayout& layout,
                 Color color = {1, 1, 1, 1}) {
        Image& image = rect(parent, name, layout).addComponent<Image>();
        image.color = color;
        return image;
    }

    // An image with a button that counts its clicks into `clicks`.
    Button& button(Object& parent, const std::string& name, const RectLayout& layout,
                   int* clicks = nullptr) {
        Image& graphic = image(parent, name, layout);
        Button& button = graphic.object().addComponent<Button>();
        if (clicks) button.onClick.addListener([clicks] { ++*clicks; });
        return button;
    }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) context.runFrame(kFrame);
    }
    void press(Vec2 at) {
        input->feedMouseButton(0, true, at);
        frame();
    }
    void moveTo(Vec2 at) {
        input->feedMouseMove(at);
        frame();
    }
    void release(Vec2 at) {
        input->feedMouseButton(0, false, at);
        frame();
    }
    void tap(Vec2 at) {
        press(at);
        release(at);
    }

    // Names of the objects hit at a screen point, topmost first.
    std::vector<std::string> hits(Vec2 at) {
        std::vector<RaycastResult> results;
        raycastAll(context, at, results);
        std::vector<std::string> names;
        for (const RaycastResult& r : results)
            names.push_back(r.gameObject() ? r.gameObject()->name() : "<gone>");
        return names;
    }

    Context context;
    Input* input = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace engine::testing
