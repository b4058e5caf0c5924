#include "tools/tilegen/template_json.h"

#include <cmath>

namespace tilegen {

namespace {

// Canvas positions are written to a tenth of a unit so the files stay readable.
double tidy(double value) { return std::round(value * 10) / 10; }

}  // namespace

json centredRect(double x, double y, double width, double height, double pivotX, double pivotY) {
    return {{"anchorMin", {0.5, 0.5}},
            {"anchorMax", {0.5, 0.5}},
            {"pivot", {pivotX, pivotY}},
            {"anchoredPosition", {tidy(x), tidy(y)}},
            {"size", {tidy(width), tidy(height)}}};
}

json uiObject(const std::string& name, json rect) {
    return {{"name", name}, {"rect", std::move(rect)}, {"components", json::array()}};
}

// Map pictures never take taps: the cell grid's buttons below them do.
json image(const std::string& sprite) {
    return {{"type", "Image"}, {"sprite", sprite}, {"raycastTarget", false}};
}

json boxCollider(double width, double height, bool isTrigger) {
    return {{"type", "BoxCollider"}, {"size", {width, height}}, {"isTrigger", isTrigger}};
}

}  // namespace tilegen
