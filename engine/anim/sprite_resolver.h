#pragma once
// Turns a picture's resource path into the picture. The resource loader
// provides the function (connectAnimSources); tests give their own. A path that
// does not resolve yields none.

#include <functional>
#include <string>

#include "engine/core/assets.h"

namespace engine {

struct SpriteResolver {
    using Resolve = std::function<SpriteRef(const std::string& path)>;
    Resolve resolve;
};

}  // namespace engine
