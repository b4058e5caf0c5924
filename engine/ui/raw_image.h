#pragma once
// A bitmap shown on a canvas without a sprite: the part of the texture given
// by uvRect (0..1 of the texture, origin bottom-left) stretched over the
// rectangle and tinted by the colour. Used for pictures made at run time,
// such as captured thumbnails. Native size is the texture's pixel size
// (times the uvRect size), with the anchors collapsed onto anchorMin.

#include <memory>

#include "engine/core/assets.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
  public:
    // Set by code: a bitmap is no template value, so the fields a template
    // sets are the colour and the raycast flag of Graphic.
    std::shared_ptr<Bitmap> texture;
    Rect uvRect{0, 0, 1, 1};

    void setNativeSize();

  protected:
    void drawGraphic(Painter& painter, const Affine2& objectToScreen, const Color& color) override;
};

}  // namespace engine
