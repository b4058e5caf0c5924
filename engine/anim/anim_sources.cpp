/*
 * Installs the picture resolver and the animation data loader in the context's shared
 * SpriteResolver and AnimationLibrary, where AnimationLibrary::load() picks them up.
 */
#include "engine/anim/anim_sources.h"

#include "engine/core/context.h"
#include "engine/resources/resources.h"

namespace engine {

void connectAnimSources(Context& context, SpriteResolver::Resolve resolveSprite,
                        AnimationLibrary::Loader loadData) {
    context.single<SpriteResolver>().resolve = std::move(resolveSprite);
    context.single<AnimationLibrary>().setLoader(std::move(loadData));
}

void connectAnimSources(Context& context, Resources& resources) {
    // Both lambdas hold `resources` by reference, so it must outlive every call made through the
    // context.
    connectAnimSources(
        context, [&resources](const std::string& path) { return resources.sprite(path); },
        [&resources](const std::string& path) -> std::optional<nlohmann::json> {
            auto data = resources.objectTemplate(path);
            if (!data) return std::nullopt;
            return data->tree;
        });
}

}  // namespace engine
