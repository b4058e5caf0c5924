#pragma once
// ShapePicture: what a road tile takes from the shape picture template
// "Sprite/<kind>/<shape>" — the picture of its UI image, the anchors and
// pivot of its rectangle, and its first child, the overlay (the trees, the
// station building, the tunnel mouth, the pumps) with that child's picture.
// The template is read, not instantiated: only the overlay is ever copied
// into the scene.

#include <optional>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "game/base/catalogue.h"
#include "game/tiles/road_shape.h"

namespace engine {
class Context;
class Image;
class Object;
}  // namespace engine

namespace town {

class ShapePicture {
  public:
    static std::string PathOf(建筑 kind, 岔路 shape);
    // None when the template is missing or has no UI image at its root.
    static std::optional<ShapePicture> Load(engine::Context& context, 建筑 kind, 岔路 shape);

    engine::SpriteRef sprite;
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    // The first child, if the template has one, and the picture of its image.
    std::optional<engine::Template> overlay;
    engine::SpriteRef overlaySprite;

    // Gives `image` the picture, the anchors and the pivot, at native size.
    void ApplyTo(engine::Image& image) const;
    // A copy of the overlay under `parent`, or none without an overlay.
    engine::Object* InstantiateOverlay(engine::Context& context, engine::Object& parent) const;
};

}  // namespace town
