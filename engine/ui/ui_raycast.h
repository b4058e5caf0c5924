#pragma once
// Raycasting every canvas at once: the hits of all active raycasters under a
// screen point, topmost first across canvases in the order they are drawn
// from the top down: overlay canvases (higher sortingOrder first, then later
// in the scene first), then per camera from the highest depth down, the
// camera canvases in front of it (by sortingOrder, then scene order) and
// then the world-space canvases it shows (later in the scene first). Within
// a canvas the raycaster's own order holds.

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class Context;
class GraphicRaycaster;

// Clears `out` and fills it with every hit, topmost first.
void raycastAll(Context& context, Vec2 screenPoint, std::vector<RaycastResult>& out);

// The active, enabled raycasters of the loaded scenes, in scene order.
std::vector<GraphicRaycaster*> activeRaycasters(Context& context);

}  // namespace engine
