/*
 * Turns fused groups into their stored text and back, and settles which groups a loaded map gets.
 * Parsing checks only an entry's form, kind and bounds; whether the cells still agree is left to
 * AcceptFusedGroups, while ChooseFusedGroups works from the cells alone. Both of these test each
 * candidate against the groups already taken, so no two groups they return share a cell.
 */
#include "game/map/fused_groups.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/map/anchor_name.h"

namespace town {

namespace {

std::optional<FusedGroup> parseEntry(std::string_view entry, int mapSize) {
    const auto colon = entry.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto corner = ParseAnchorName(entry.substr(0, colon));
    const auto kind = fromText<建筑>(entry.substr(colon + 1));
    if (!corner || !kind || *kind == 建筑::空地) return std::nullopt;
    // The square reaches one cell past its corner: with a mapSize of 18, corner 16 passes and 17
    // does not. cellsHolding relies on this when it reads all four cells.
    if (corner->x + 1 >= mapSize || corner->y + 1 >= mapSize) return std::nullopt;
    return FusedGroup{corner->x, corner->y, *kind};
}

int cellsHolding(const FusedGroup& group, const CellArray<建筑>& kinds) {
    int count = 0;
    for (int dx : {0, 1}) {
        for (int dy : {0, 1}) count += kinds(group.x + dx, group.y + dy) == group.kind ? 1 : 0;
    }
    return count;
}

bool overlapsAny(const FusedGroup& group, const std::vector<FusedGroup>& taken) {
    return std::any_of(taken.begin(), taken.end(),
                       [&](const FusedGroup& other) { return group.overlaps(other); });
}

}  // namespace

std::string FormatFusedGroups(const std::vector<FusedGroup>& groups) {
    std::string text;
    for (const FusedGroup& group : groups) {
        if (!text.empty()) text += ',';
        text += std::to_string(group.x) + "_" + std::to_string(group.y) + ":" + toText(group.kind);
    }
    return text;
}

std::vector<FusedGroup> ParseFusedGroups(std::string_view text, int mapSize, engine::Log& log) {
    std::vector<FusedGroup> groups;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        if (auto group = parseEntry(entry, mapSize)) {
            groups.push_back(*group);
        } else {
            log.error("Stored fused group \"" + std::string(entry) +
                      "\" names no square of the map and a big kind: it is skipped");
        }
        // A trailing comma leaves the text empty and ends the loop quietly; an empty entry before
        // a comma is logged.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return groups;
}

std::vector<FusedGroup> ChooseFusedGroups(const CellArray<建筑>& kinds,
                                          const std::function<bool(建筑)>& isBig) {
    std::vector<FusedGroup> groups;
    for (int a = 1; a + 1 < kinds.size(); ++a) {
        for (int b = 1; b + 1 < kinds.size(); ++b) {
            const FusedGroup square{a, b, kinds(a, b)};
            if (square.kind == 建筑::空地 || cellsHolding(square, kinds) != 4) continue;
            // In a 3 x 3 block from (4, 4), that corner is chosen first and the squares at (4, 5),
            // (5, 4) and (5, 5) overlap it, so one group results.
            if (overlapsAny(square, groups) || !isBig(square.kind)) continue;
            groups.push_back(square);
        }
    }
    return groups;
}

std::vector<FusedGroup> AcceptFusedGroups(const std::vector<FusedGroup>& stored,
                                          const CellArray<建筑>& kinds) {
    std::vector<FusedGroup> taken;
    // Whole groups go first so that a damaged one cannot displace them: a group at (4, 4) with
    // three matching cells, stored before a whole one at (5, 5), loses to it. A repeated entry
    // overlaps its first copy and is dropped.
    for (const bool whole : {true, false}) {
        for (const FusedGroup& group : stored) {
            const int holding = cellsHolding(group, kinds);
            if ((holding == 4) != whole || holding == 0 || overlapsAny(group, taken)) continue;
            taken.push_back(group);
        }
    }
    return taken;
}

}  // namespace town
