#pragma once
// Small builders for template JSON: UI rectangles, images, buttons. Units are
// canvas units of the 1920 x 1080 reference the overlay canvases are laid
// out for.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace overlaygen {

using Json = nlohmann::ordered_json;

inline Json vec(double x, double y) { return Json::array({x, y}); }

inline Json rect(Json position, Json size, Json anchor = vec(0.5, 0.5), Json pivot = vec(0.5, 0.5)) {
    return {{"anchorMin", anchor},
            {"anchorMax", anchor},
            {"pivot", pivot},
            {"anchoredPosition", std::move(position)},
            {"size", std::move(size)}};
}

inline Json stretch() {
    return {{"anchorMin", vec(0, 0)}, {"anchorMax", vec(1, 1)}, {"size", vec(0, 0)}};
}

inline Json object(const std::string& name, Json layout, Json components = Json::array(),
                   Json children = Json::array()) {
    Json node = {{"name", name}, {"rect", std::move(layout)}};
    if (!components.empty()) node["components"] = std::move(components);
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

// An image of a picture; `taps` false lets taps through to what is beneath.
inline Json image(const std::string& sprite, bool taps = false) {
    Json component = {{"type", "Image"}};
    if (!sprite.empty()) component["sprite"] = sprite;
    if (!taps) component["raycastTarget"] = false;
    return component;
}

// A plain rectangle of a colour ("#RRGGBBAA").
inline Json colour(const std::string& rgba, bool taps) {
    Json component = {{"type", "Image"}, {"color", rgba}};
    if (!taps) component["raycastTarget"] = false;
    return component;
}

inline Json button() { return {{"type", "Button"}}; }

inline Json picture(const std::string& name, const std::string& sprite, Json layout) {
    return object(name, std::move(layout), Json::array({image(sprite)}));
}

inline Json scaled(Json node, double factor) {
    node["scale"] = Json::array({factor, factor, 1});
    return node;
}

inline Json inactive(Json node) {
    node["active"] = false;
    return node;
}

// The components of an overlay canvas fitted like the game screen's UI.
inline Json overlayCanvas(int sortingOrder) {
    return Json::array(
        {{{"type", "Canvas"}, {"renderMode", "screenSpaceOverlay"}, {"sortingOrder", sortingOrder}},
         {{"type", "CanvasScaler"},
          {"uiScaleMode", "scaleWithScreenSize"},
          {"referenceResolution", vec(1920, 1080)},
          {"matchWidthOrHeight", 0}},
         {{"type", "GraphicRaycaster"}},
         {{"type", "ScreenAudoChange"}}});
}

}  // namespace overlaygen
