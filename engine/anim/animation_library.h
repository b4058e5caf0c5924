#pragma once
// The animation sets of a context (context.single<AnimationLibrary>()),
// by resource path ("Animals/猫/anim"). A set is read and its pictures
// resolved once; later armatures share it. A path whose data is missing or
// unusable is reported once, with every problem found, and then reads as
// none.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/anim/animation_set.h"

namespace engine {

class Context;

class AnimationLibrary {
  public:
    // The parsed JSON at a resource path, or none when there is no such file
    // (the resource loader's template reader fits).
    using Loader = std::function<std::optional<nlohmann::json>(const std::string& path)>;

    void setLoader(Loader loader) { loader_ = std::move(loader); }

    // The set at `path`, or nullptr. Pictures resolve through the context's SpriteResolver.
    std::shared_ptr<const AnimationSet> load(Context& context, const std::string& path);

  private:
    Loader loader_;
    std::map<std::string, std::shared_ptr<const AnimationSet>, std::less<>> sets_;
};

}  // namespace engine
