#pragma once
// The town of the frame benchmark: every one of the 18 x 18 cells built.
// 60 cells are small road: a ring of 48 cells (x or y = 2 or 14), a
// street of 11 across it (x = 8) and a dead end of one cell leaving the
// ring, so that the network has bends, T-junctions, a crossing and a dead
// end and no road reaches the map's edge (cars stay on it). Nine are a
// 3 x 3 lake inside the ring. The other 255 cells hold buildings of 35
// kinds, mixed so that no 2 x 2 square is of one kind (nothing fuses).

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {
class Application;
}  // namespace app

namespace engine {
class Context;
class Object;
class PreferenceStore;
}  // namespace engine

namespace bench {

struct CellPos {
    int x, y;
};

constexpr int kTownSize = 18;

std::vector<CellPos> roadCells();
// The kind name stored for (x, y).
std::string kindAt(int x, int y);
// Writes every cell of `mapname` into the store, makes it the one saved map
// of the map list, and flushes.
void storeTown(engine::PreferenceStore& store, const std::string& mapname);

// The game opened with `options` (its size, data folder, asset folder, a
// window or headless) on the start screen, the town stored as map_1 and the
// game scene loaded on it, run until the grid is ready. Null, with the
// reason on stderr, when any of that fails.
std::unique_ptr<app::Application> openTown(app::AppOptions options);

engine::Object* rootNamed(engine::Context& context, const std::string& name);

// Places `count` animals of the seven kinds in turn into the map's animal
// container, on road cells spread over the map, as cell editing places a
// tapped animal (the animal's template at the cell's anchor). Returns the
// number placed.
int placeAnimals(engine::Context& context, int count);

}  // namespace bench
