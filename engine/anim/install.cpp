#include "engine/anim/install.h"

#include "engine/core/context.h"

namespace engine {

void installAnim(Context& context, SpriteResolver::Resolve resolveSprite,
                 AnimationLibrary::Loader loadData) {
    context.single<SpriteResolver>().resolve = std::move(resolveSprite);
    context.single<AnimationLibrary>().setLoader(std::move(loadData));
}

}  // namespace engine
