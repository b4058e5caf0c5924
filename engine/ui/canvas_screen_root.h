#pragma once
// The screen-space root that a root overlay or camera canvas puts on its own
// object, so that the render step draws the canvas tree in screen pixels
// instead of through the cameras. The canvas adds it, switches it off while
// the canvas is disabled, and removes it when the canvas turns world-space
// or nested; it has no fields of its own and reads everything from the
// canvas beside it.

#include "engine/render/drawable.h"

namespace engine {

class CanvasScreenRoot : public ScreenSpaceRoot {
    ENGINE_COMPONENT(CanvasScreenRoot)
  public:
    int sortOrder() const override;
    Affine2 toScreen() const override;
    Camera* camera() const override;
};

}  // namespace engine
