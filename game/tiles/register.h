#pragma once
// Tile connection's entry points: the road and water tile behaviours by the
// names templates use, and their set-up in a context.

namespace engine {
class ComponentRegistry;
class Context;
}  // namespace engine

namespace town {

void registerTilesComponents(engine::ComponentRegistry& registry);
// Registers the behaviours in the context's registry. The tiles have no
// frame hooks of their own: they redraw from their behaviours' hooks.
void installTiles(engine::Context& context);

}  // namespace town
