#pragma once
// The automation dump: one JSON object with the active scene's name, the
// frame count and game time, every scene object depth first (kept objects
// first, then the scene's roots), every preference entry, and what was
// logged, which clips started since the previous dump, and every URL the
// opener was asked for during the run, and the name of the map being
// edited. docs/automation.md describes it.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Context;
}

namespace app {

// Drains the context's log and its record of started clips.
nlohmann::ordered_json dumpScene(engine::Context& context);
bool writeDump(engine::Context& context, const std::filesystem::path& file, std::string& error);

}  // namespace app
