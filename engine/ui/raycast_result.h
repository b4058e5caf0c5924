#pragma once
// One raycast target under a screen point. Results come in lists, topmost
// first; they are meant to be read right away (the handles read absent once
// an object is destroyed).

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace engine {

struct RaycastResult {
    Handle<Object> object;  // the object of the graphic hit
    Handle<Graphic> graphic;
    Vec2 screenPosition;
    int depth = 0;         // draw order within its canvas, higher on top
    int sortingOrder = 0;  // of its root canvas

    Object* gameObject() const { return object.get(); }
};

}  // namespace engine
