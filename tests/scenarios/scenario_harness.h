#pragma once
// Runs the built game binary the way an outside tool would: headless, with
// a script, a fresh data folder and the fixture asset folder, from a working
// folder of its own (where the script's dumps and screenshots land). The
// binary's path comes from the test's command line (see CMakeLists.txt).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace engine::testing {

struct BinaryRun {
    int exitCode = -1;  // 128 + signal when the process died of one
    std::string errorOutput;
};

class Scenario {
  public:
    Scenario();

    const std::filesystem::path& folder() const { return scratch_.path(); }
    std::filesystem::path dataFolder() const { return folder() / "data"; }
    std::filesystem::path assetFolder() const { return folder() / "assets"; }

    // Runs `tinytown --headless --data-dir ... --assets ... --scene Scenario
    // --script <script> <extra>` in folder().
    BinaryRun runScript(const std::filesystem::path& script,
                        const std::vector<std::string>& extra = {}) const;
    // Runs with the given arguments only; with `signalOnceExists`, sends
    // SIGTERM to the process as soon as that file exists.
    BinaryRun run(
        const std::vector<std::string>& arguments,
        const std::optional<std::filesystem::path>& signalOnceExists = std::nullopt) const;
    // Runs any command (words[0] looked up on PATH) in folder(), stderr kept.
    BinaryRun runCommand(
        const std::vector<std::string>& words,
        const std::optional<std::filesystem::path>& signalOnceExists = std::nullopt) const;

    // A player who has been through the first-game tutorial ("Teach" 1 in
    // the data folder's preferences), for runs about something else: the
    // tutorial's overlays take every tap of a first visit.
    void finishTutorial() const;

    // A JSON file the run wrote into folder().
    nlohmann::json readJson(const std::string& name) const;

  private:
    ScratchFolder scratch_;
};

// The binary under test, as passed on the test's command line.
const std::filesystem::path& tinytownBinary();
void setTinytownBinary(std::filesystem::path binary);
std::filesystem::path scenarioScript(const std::string& name);

// The object of the dump with this path; null JSON when there is none.
nlohmann::json findObject(const nlohmann::json& dump, const std::string& path);
// Whether the dump's log has a line of this level and text.
bool logHas(const nlohmann::json& dump, const std::string& level, const std::string& text);

}  // namespace engine::testing
