#pragma once
// Random play from what a dump shows: the buttons a player could press now
// (active, interactable, their centre on the screen and inside any mask
// around them), sorted into kinds by where they sit, and the choice of the
// next actions as script lines that go through the real input path (taps
// and drags at screen points).

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace soak {

struct Target {
    std::string kind;  // "cell", "tab", "tool", "animal", "ready-made", "weather", ...
    std::string path;
    double x = 0, y = 0;  // the centre on the screen, pixels from the bottom-left
};

// The kind of the button at `path` (object paths of the game's scenes).
std::string kindOf(const std::string& path);

// Everything a tap could press now on a screen of `width` x `height`.
std::vector<Target> targetsOf(const nlohmann::json& dump, double width, double height);

// Screen rectangles of the scroll views shown now (drags there scroll).
struct Area {
    double x = 0, y = 0, width = 0, height = 0;
};
std::vector<Area> scrollAreasOf(const nlohmann::json& dump, double width, double height);

struct Action {
    // A target's kind, or "pan", "scroll", "pause", "wait", "escape",
    // "undo-key" (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y), "misclick".
    std::string kind;
    std::string target;  // the object tapped, when there is one
    std::vector<std::string> lines;
    bool pauses = false;  // an application pause: the store is on disk once it has run
};

class Player {
  public:
    Player(std::uint32_t seed, double width, double height);

    // The next action for what `dump` shows.
    Action next(const nlohmann::json& dump);
    // How many actions of the next burst come from one dump.
    int burstLength();

  private:
    double uniform(double low, double high);
    int below(int count);
    std::string tapAt(double x, double y) const;

    std::mt19937 random_;
    double width_, height_;
};

}  // namespace soak
