#pragma once
// The town photo in a context: its behaviour by the name the game screen uses.

namespace engine {
class Context;
}

namespace town::photo {

void install(engine::Context& context);

}  // namespace town::photo
