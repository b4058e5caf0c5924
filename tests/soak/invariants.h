#pragma once
// What must hold at every moment of play, read from an automation dump
// (docs/automation.md) and from the data folder. Each check returns the
// faults it found, one line each; none when the invariant holds.

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/prefs_file_format.h"

namespace soak {

using Faults = std::vector<std::string>;

// The open map's cell grid and the store agree cell for cell: every cell
// record (GameUnit) holds the kind its entry "<mapname>_<x>_<y>" names, and
// an empty or absent entry is an empty cell (空地). Call it on a game-scene
// dump taken at least one frame after the scene opened (the grid loads the
// map on its start).
Faults gridAgreesWithStore(const nlohmann::json& dump);

// Every stored cell entry of every map names a kind or is empty.
Faults storedCellsNameKinds(const nlohmann::json& dump);

// The store file holds exactly what the store in memory holds: right after
// a pause (which flushes and waits), the entries of `onDisk` equal the
// dump's "prefs".
Faults storeFileMatches(const nlohmann::json& dump, const engine::PreferenceEntries& onDisk);

// Every thumbnail in the data folder (map_<n>.png) is a whole picture, or
// empty (the map list creates a missing one empty). Call it after a pause,
// which waits until the thumbnails are on disk.
Faults thumbnailsAreWhole(const std::filesystem::path& dataFolder);

// The lines play is allowed to log as warnings or errors, each with why.
struct ExpectedLine {
    std::function<bool(const std::string& line)> matches;
    const char* why;
};
const std::vector<ExpectedLine>& expectedLogLines();

// The dump's warning and error lines that play should not cause.
Faults unexpectedLogLines(const nlohmann::json& dump);
// The same for a log file's lines ("[warning] ...", "[error] ...").
Faults unexpectedLogFileLines(const std::string& logText);

}  // namespace soak
