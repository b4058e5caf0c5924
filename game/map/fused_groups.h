#pragma once
// The fused groups of a stored map. The cells of a group all store the big
// kind, and the cells alone cannot tell which 2 x 2 squares were fused (a
// 4 x 4 block of the big kind has nine squares, four of which stood), so
// the map also stores its groups in one text entry, "<map>_FusedGroups":
// the lowest corner and the big kind of every big building standing when
// the map was left, as "x_y:kind", comma-separated ("4_4:高楼大厦,4_6:高楼大厦").
// An older build ignores the entry and reads the cells as it always did.
//
// Maps stored before the entry existed have no groups to read; for them the
// grouping is chosen from the cells: squares are scanned with x outer and y
// inner, lowest corners from 1 to 16 (a square touching row or column 0
// never fuses in play), and a square whose four cells hold the same big
// kind and touch no square already chosen becomes a group.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/catalogue.h"
#include "game/base/map_keys.h"
#include "game/map/cell_array.h"

namespace engine {
class Log;
}

namespace town {

struct FusedGroup {
    int x = 0;  // the lowest corner
    int y = 0;
    建筑 kind = 建筑::空地;

    bool covers(int cx, int cy) const { return cx >= x && cx <= x + 1 && cy >= y && cy <= y + 1; }
    bool overlaps(const FusedGroup& other) const {
        return other.x <= x + 1 && x <= other.x + 1 && other.y <= y + 1 && y <= other.y + 1;
    }
    bool operator==(const FusedGroup&) const = default;
};

std::string FormatFusedGroups(const std::vector<FusedGroup>& groups);
// Reads the stored text; an entry of another form, or with a corner whose
// square leaves a map of `mapSize`, is logged and skipped.
std::vector<FusedGroup> ParseFusedGroups(std::string_view text, int mapSize, engine::Log& log);

// The groups of a map stored without its groups entry, chosen as the
// header says; `isBig` tells which kinds have a big building.
std::vector<FusedGroup> ChooseFusedGroups(const CellArray<建筑>& kinds,
                                          const std::function<bool(建筑)>& isBig);

// Of the stored groups, those that come back: each must still have a cell
// holding its kind, and no cell is covered twice. Groups whose four cells
// all hold their kind are taken first, in stored order; then the others
// (a cell changed by a recipe after fusing) where they overlap none taken.
std::vector<FusedGroup> AcceptFusedGroups(const std::vector<FusedGroup>& stored,
                                          const CellArray<建筑>& kinds);

}  // namespace town
