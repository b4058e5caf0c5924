#pragma once
// Connects armatures to the assets: where animation data and pictures come
// from. The resource loader provides both functions.

#include "engine/anim/animation_library.h"
#include "engine/anim/sprite_resolver.h"

namespace engine {

class Context;
class Resources;

void connectAnimSources(Context& context, SpriteResolver::Resolve resolveSprite,
                        AnimationLibrary::Loader loadData);

// The usual source: pictures and animation data from the resource loader.
void connectAnimSources(Context& context, Resources& resources);

}  // namespace engine
