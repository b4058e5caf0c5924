#pragma once
// Where the collection book takes its pictures from: a building's picture is
// the picture of its map object template ("Prefab/Game/1x1/<kind>", the big
// form "Prefab/Game/4x4/<kind>"), that is the first image picture found in
// the template's tree, root first (road kinds carry theirs one level down);
// an element's icon is the sprite "TuJian/Yuansu/<element>".
//
// A missing template or picture gives none; the loader has logged the path.

#include <string>

#include "engine/core/assets.h"

namespace engine {
class Context;
class Object;
}  // namespace engine

namespace town::book {

engine::SpriteRef buildingPicture(engine::Context& context, const std::string& kind);
engine::SpriteRef bigBuildingPicture(engine::Context& context, const std::string& kind);
engine::SpriteRef elementIcon(engine::Context& context, const std::string& element);

// The first image picture of a template's tree, root first.
engine::SpriteRef templatePicture(engine::Context& context, const std::string& templatePath);

// Puts `picture` into the image named `imageName` in `display`'s tree and
// sizes it to the picture's native size; without a picture the image is
// switched off. A display without that image is logged and left as it is.
void fillImage(engine::Object& display, const std::string& imageName,
               const engine::SpriteRef& picture);

}  // namespace town::book
