#pragma once
// Tile connection in a context: the road and water tile behaviours by the
// names templates use. The tiles have no frame hooks of their own: they
// redraw from their behaviours' hooks.

namespace engine {
class Context;
}

namespace town::tiles {

void install(engine::Context& context);

}  // namespace town::tiles
