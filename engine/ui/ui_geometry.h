#pragma once
// Where UI rectangles are on the screen, and the way back from a screen
// point to a rectangle's own coordinates. Both go through the canvas the
// rectangle belongs to: screen-space canvases map their units to pixels by
// the scale factor, world-space canvases through their event camera.
// Rotated rectangles map exactly; bounding boxes are axis-aligned.

#include <optional>

#include "engine/core/math.h"

namespace engine {

class Object;

// The inverse of `m`; none when it collapses the plane (a scale of zero), so
// that nothing maps back onto a rectangle that is not visible.
std::optional<Affine2> inverseOf(const Affine2& m);

// The object's own space to screen pixels; none when it is not under a canvas.
std::optional<Affine2> uiObjectToScreen(const Object& object);

// The screen point in the object's own space (the pivot at the origin, as
// Transform::localRect() is); none when the object is under no canvas.
std::optional<Vec2> screenPointToLocalPoint(const Object& object, Vec2 screenPoint);

// Whether the screen point lies inside the object's rectangle.
bool rectangleContainsScreenPoint(const Object& object, Vec2 screenPoint);

// The axis-aligned screen bounds of the object's rectangle (empty when it is
// under no canvas).
Rect screenRect(const Object& object);

// The corners of `local` mapped by `toScreen`, in the Painter's order:
// bottom-left, top-left, top-right, bottom-right.
void mappedCorners(const Affine2& toScreen, const Rect& local, Vec2 out[4]);

// The axis-aligned bounds of `local` mapped by `toScreen`.
Rect screenBounds(const Affine2& toScreen, const Rect& local);

}  // namespace engine
