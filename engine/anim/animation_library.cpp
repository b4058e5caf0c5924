/*
 * Turns a resource path into a shared AnimationSet: the loader supplies JSON,
 * AnimationSet::parse() builds the clips with the context's resolver, and sets_ keeps the result.
 * Loader and resolver must be in place before a path is first loaded, because failures are kept as
 * well.
 */
#include "engine/anim/animation_library.h"

#include "engine/core/context.h"

namespace engine {

std::shared_ptr<const AnimationSet> AnimationLibrary::load(Context& context,
                                                           const std::string& path) {
    if (const auto it = sets_.find(path); it != sets_.end()) return it->second;
    // The null entry is made before loading, so each early return below leaves it behind and the
    // next call for this path ends at the lookup above.
    std::shared_ptr<const AnimationSet>& slot = sets_[path];
    const std::optional<nlohmann::json> data = loader_ ? loader_(path) : std::nullopt;
    if (!data) {
        context.log().error("Animation data \"" + path +
                            "\" not found: armatures using it show nothing");
        return slot;
    }
    std::vector<std::string> problems;
    const SpriteResolver::Resolve& resolve = context.single<SpriteResolver>().resolve;
    if (!resolve) problems.push_back("no picture resolver is set; frames show nothing");
    auto set = AnimationSet::parse(*data, resolve, problems);
    for (const std::string& problem : problems) {
        context.log().error("Animation data \"" + path + "\": " + problem);
    }
    if (!set) {
        context.log().error("Animation data \"" + path +
                            "\" is unusable: armatures using it show nothing");
        return slot;
    }
    slot = std::make_shared<const AnimationSet>(std::move(*set));
    return slot;
}

}  // namespace engine
