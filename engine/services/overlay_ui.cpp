/*
 * Builds overlay screens as small object trees: a root canvas, then panels, labels and buttons as
 * rectangle children. Layouts come from at() for a fixed size or fill() for a stretched one. A
 * button is composed from panel() and label(), so a change to either also changes buttons.
 */
#include "engine/services/overlay_ui.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::overlay {

namespace {

Object& rectChild(Object& parent, std::string name, const RectLayout& layout) {
    Object& child = parent.createChild(std::move(name));
    child.transform().makeRect();
    child.transform().setLayout(layout);
    return child;
}

}  // namespace

// Both anchors share one point, so sizeDelta is the size itself, and the centred pivot makes
// `offset` place the middle. With anchor x 1, width 100 and offset x -60, the rectangle spans 110
// to 10 units left of the parent's right edge.
RectLayout at(Vec2 anchor, Vec2 size, Vec2 offset) {
    RectLayout layout;
    layout.anchorMin = anchor;
    layout.anchorMax = anchor;
    layout.pivot = {0.5f, 0.5f};
    layout.anchoredPosition = offset;
    layout.sizeDelta = size;
    return layout;
}

RectLayout fill(float inset) {
    RectLayout layout;
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    // With the anchors on opposite corners, sizeDelta is added to the parent's size: fill(8) gives
    // -16, so a parent 200 wide holds a rectangle 184 wide, 8 in from each side.
    layout.sizeDelta = {-2 * inset, -2 * inset};
    return layout;
}

Object& canvas(Context& context, std::string name, int sortingOrder) {
    Object& root = Object::createRoot(context, std::move(name));
    root.transform().makeRect();
    root.keepAcrossSceneLoads();
    auto& scaler = root.addComponent<CanvasScaler>();
    scaler.uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    // Halfway between following the window's width and following its height.
    scaler.matchWidthOrHeight = 0.5f;
    root.addComponent<Canvas>().sortingOrder = sortingOrder;
    root.addComponent<GraphicRaycaster>();
    return root;
}

Object& panel(Object& parent, std::string name, Color color, const RectLayout& layout,
              bool blocking) {
    Object& object = rectChild(parent, std::move(name), layout);
    auto& image = object.addComponent<Image>();
    image.color = color;
    image.raycastTarget = blocking;
    return object;
}

Text& label(Object& parent, std::string name, std::string text, int fontSize,
            const RectLayout& layout, TextAnchor alignment, Color color) {
    Object& object = rectChild(parent, std::move(name), layout);
    auto& label = object.addComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = color;
    // Text lies over the panel of its button; as a target it would take the pointer in place of
    // that panel.
    label.raycastTarget = false;
    return label;
}

Button& button(Object& parent, std::string name, std::string text, int fontSize, Color color,
               const RectLayout& layout) {
    // Relies on panel()'s default of blocking, which gives the button the area that receives the
    // pointer.
    Object& object = panel(parent, std::move(name), color, layout);
    label(object, "label", std::move(text), fontSize, fill(8), TextAnchor::MiddleCenter,
          Color{1, 1, 1, 1});
    return object.addComponent<Button>();
}

}  // namespace engine::overlay
