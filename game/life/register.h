#pragma once
// Town life's entry points: its behaviours by the names templates use
// (animals, traffic, weather), and its set-up in a context.

namespace engine {
class ComponentRegistry;
class Context;
}  // namespace engine

namespace town {

void registerLifeComponents(engine::ComponentRegistry& registry);
// Registers the behaviours in the context's registry. Town life has no
// frame hooks of its own: it runs in its behaviours' hooks.
void installLife(engine::Context& context);

}  // namespace town
