#pragma once
// Small builders for template JSON in the resource loader's format: UI
// rectangles centred in their parent and the components this generator uses.

#include <nlohmann/json.hpp>
#include <string>

namespace tilegen {

using nlohmann::json;

// A UI rectangle anchored at the parent's centre.
json centredRect(double x, double y, double width, double height, double pivotX = 0.5,
                 double pivotY = 0.5);
json uiObject(const std::string& name, json rect);
json image(const std::string& sprite);
json boxCollider(double width, double height, bool isTrigger);

}  // namespace tilegen
