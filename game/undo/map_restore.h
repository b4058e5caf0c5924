#pragma once
// Puts the open map back to one side of a change (map_entries.h): writes the
// side's entries, then makes the objects of every cell it touches again as
// loading the map makes them — the cells whose entries it writes and the four
// cells of each big building that comes or goes — and flushes the store.
// Records first, objects after: a road or water tile leaving a cell redraws
// its neighbours against the restored kinds, and a new tile draws them as it
// starts (the next frame), so neighbours an edit reshaped take their old
// shapes back.

namespace engine {
class Context;
}

namespace town {

struct MapSide;

// False (with an error line) when the game scene has no grids.
bool RestoreMap(engine::Context& context, const MapSide& side);

}  // namespace town
