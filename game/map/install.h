#pragma once
// The map in a context: its behaviours by the names scenes and templates
// use — the two grids, the cell record, fusion and splitting, the palette
// buttons and the effect timer.

namespace engine {
class Context;
}

namespace town::map {

void install(engine::Context& context);

}  // namespace town::map
