/*
 * Starts a command as a child process in the scenario's own folder and hands back its exit code
 * and what it wrote to stderr. runScript builds the full option list and goes through run, which
 * puts the binary's path in front, and both end in runCommand, which spawns the child and waits
 * for it. The binary's path is shared by the whole process and has to be set before run is called.
 * Files the child leaves in the folder are read afterwards with readJson and searched with
 * findObject and logHas.
 */
#include "scenario_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/application.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "fixture_assets.h"

extern char** environ;

namespace engine::testing {

namespace {

// Holds the one path behind the getter and the setter; it is empty until setTinytownBinary assigns
// through the reference.
std::filesystem::path& binaryPath() {
    static std::filesystem::path path;
    return path;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int waitForExit(pid_t pid, const std::optional<std::filesystem::path>& signalOnceExists) {
    int status = 0;
    if (signalOnceExists) {
        bool signalled = false;
        // With WNOHANG, waitpid gives 0 while the child still runs, so the loop can look for the
        // file between polls.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            // The flag keeps SIGTERM to one delivery, though the file goes on existing while the
            // child shuts down.
            if (!signalled && std::filesystem::exists(*signalOnceExists)) {
                kill(pid, SIGTERM);
                signalled = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        waitpid(pid, &status, 0);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by SIGTERM (15) gives 143, so it can't be mistaken for an ordinary small exit
    // code.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

const std::filesystem::path& tinytownBinary() { return binaryPath(); }
void setTinytownBinary(std::filesystem::path binary) { binaryPath() = std::move(binary); }

std::filesystem::path scenarioScript(const std::string& name) {
    return std::filesystem::path(SCENARIO_SCRIPT_DIR) / name;
}

Scenario::Scenario() { writeFixtureAssets(assetFolder()); }

void Scenario::finishTutorial() const {
    std::filesystem::create_directories(dataFolder());
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore store(dataFolder() / app::Application::kPreferencesFile, log);
    store.load();
    store.setInt("Teach", 1);
    // The child reads these preferences from disk in another process, so the write must be
    // finished before a run starts.
    store.flushAndWait();
}

BinaryRun Scenario::runScript(const std::filesystem::path& script,
                              const std::vector<std::string>& extra) const {
    std::vector<std::string> arguments = {
        "--headless",           "--data-dir", dataFolder().string(), "--assets",
        assetFolder().string(), "--scene",    kFixtureScene,         "--script",
        script.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return run(arguments);
}

BinaryRun Scenario::run(const std::vector<std::string>& arguments,
                        const std::optional<std::filesystem::path>& signalOnceExists) const {
    if (tinytownBinary().empty()) {
        BinaryRun result;
        result.errorOutput = "no binary given on the test's command line";
        return result;
    }
    std::vector<std::string> words = {tinytownBinary().string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return runCommand(words, signalOnceExists);
}

BinaryRun Scenario::runCommand(const std::vector<std::string>& command,
                               const std::optional<std::filesystem::path>& signalOnceExists) const {
    BinaryRun result;
    // argv needs writable char pointers, so they point into this copy; words must not be changed
    // until the spawn is done.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // Truncated for each run, so a second run in the same scenario replaces the first one's
    // stderr.
    const auto errorFile = folder() / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder().c_str());
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number directly; exitCode then stays -1 and there is no child
    // to wait for.
    if (error != 0) {
        result.errorOutput = "cannot start " + words[0];
        return result;
    }
    result.exitCode = waitForExit(pid, signalOnceExists);
    result.errorOutput = readText(errorFile);
    return result;
}

nlohmann::json Scenario::readJson(const std::string& name) const {
    // With exceptions off, bad text gives a discarded value. A missing file reads as empty text
    // and so fails the same check.
    auto json = nlohmann::json::parse(readText(folder() / name), nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << name << " is not JSON";
    return json;
}

nlohmann::json findObject(const nlohmann::json& dump, const std::string& path) {
    // A dump without "objects" counts as an empty list, but the dump itself must be a JSON object,
    // or value() throws.
    for (const auto& object : dump.value("objects", nlohmann::json::array())) {
        if (object.value("path", "") == path) return object;
    }
    return nullptr;
}

bool logHas(const nlohmann::json& dump, const std::string& level, const std::string& text) {
    for (const auto& line : dump.value("log", nlohmann::json::array())) {
        // Both fields must match exactly; part of a message is not enough.
        if (line.value("level", "") == level && line.value("text", "") == text) return true;
    }
    return false;
}

}  // namespace engine::testing
