#pragma once
// Town life in a context: its behaviours by the names templates use
// (animals, traffic, weather). Town life has no frame hooks of its own: it
// runs in its behaviours' hooks.

namespace engine {
class Context;
}

namespace town::life {

void install(engine::Context& context);

}  // namespace town::life
