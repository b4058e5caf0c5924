#pragma once
// The game scene, written as a scene file (Scenes/Game.json). It is
// generated rather than hand-written because of its two 18 x 18 grids: the
// cells (ground buttons named x_y) and the anchors (x_y, where a cell's
// building stands), laid out along the map's slanted axes. Around them: the
// map camera with its pan, zoom, animal taps and thumbnail taker, the
// containers of animals and cars, the triggers just outside the map that
// take away what leaves it, and the UI canvas with the tool bar, the
// weather dial, the collection-book and back buttons and the weather layer.
//
// The ready-made page lists the kinds that no recipe makes, read from the
// game's own recipe table, so the page and the table cannot disagree.

#include <nlohmann/json.hpp>

namespace scenegen {

nlohmann::ordered_json gameScene();

}  // namespace scenegen
