#include "engine/input/install.h"

#include "engine/core/context.h"
#include "engine/input/input.h"

namespace engine {

Input& installInput(Context& context) {
    Input& input = context.single<Input>();
    context.hooks().input.push_back([&input] { input.sample(); });
    return input;
}

}  // namespace engine
