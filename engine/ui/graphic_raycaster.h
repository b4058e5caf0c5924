#pragma once
// Finds the graphics of one canvas under a screen point. A graphic counts
// when it is active and enabled, a raycast target, its own hit test accepts
// the point (the rectangle, and the picture's alpha for images), no canvas
// group above it has blocksRaycasts off, and no mask above it leaves the
// point outside. Results are topmost first: later in draw order (later
// siblings, children after their parents) comes first.
//
// The raycaster covers its canvas's tree except nested canvases that carry
// a raycaster of their own. World-space canvases are reached through their
// event camera.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public Component {
    ENGINE_COMPONENT(GraphicRaycaster)
  public:
    // Appends this canvas's hits under the screen point, topmost first.
    void raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) const;
    Canvas* canvas() const;
};

}  // namespace engine
