#pragma once
// Clips the object's children to its rectangle (see Clipper), whatever
// graphic the object itself shows. The usual viewport of a scroll view.

#include "engine/ui/clipper.h"

namespace engine {

class RectMask2D : public Clipper {
    ENGINE_COMPONENT(RectMask2D)
};

}  // namespace engine
