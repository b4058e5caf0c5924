#pragma once
// The scenes in a context: their behaviours by the names scenes give them
// (the intro, the start screen, the map list and its buttons), and the
// splash skip among the start-up hooks.

namespace engine {
class Context;
}

namespace town::scenes {

void install(engine::Context& context);

}  // namespace town::scenes
