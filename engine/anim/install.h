#pragma once
// Connects armatures to the assets: where animation data and pictures come
// from. The resource loader provides both functions.

#include "engine/anim/animation_library.h"
#include "engine/anim/sprite_resolver.h"

namespace engine {

class Context;

void installAnim(Context& context, SpriteResolver::Resolve resolveSprite,
                 AnimationLibrary::Loader loadData);

}  // namespace engine
