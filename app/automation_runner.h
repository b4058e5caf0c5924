#pragma once
// Runs an automation script against an Application. Pointer commands go
// through the real input path: they feed mouse events (touch, on the device
// profiles, through the emulated finger) into engine::Input, so the UI event
// system turns them into presses and clicks as it would for a player.
//
// Each command runs the frames it needs:
//   frames N   N frames;  wait S  frames until S seconds of game time passed
//   tap / tapat / key       two frames: press in the first, release in the second
//   press PATH / release    one frame each
//   drag                    press, one frame per 1/60 s of moving, release
//   pinch                   the same with two fingers (touch devices only)
//   resize                  one frame, so that the new layout is shown
//   pause, resume, screenshot, dump   no frames
// The script starts once the first scene is open. A command that fails, or
// a run that ends before the script does (window closed, signal, frame
// limit), stops the script with the line named.
//
// A script can also come line by line while it runs (runStream, for a
// program that plays the game and decides each step from the dump of the
// one before): every line is answered on `answers` with "ok LINE" once it
// has run, or "failed MESSAGE" when it stopped the script. No frames run
// while the next line is awaited.

#include <cstdio>
#include <optional>
#include <string>

#include "app/script.h"
#include "engine/core/math.h"

namespace app {

class Application;

struct ScriptOutcome {
    bool ok = true;
    std::string message;  // "FILE:LINE: command: what failed" when not ok
};

class AutomationRunner {
  public:
    explicit AutomationRunner(Application& app) : app_(app) {}

    ScriptOutcome run(const Script& script);
    // Reads the script from `input` one line at a time until its end; the
    // script's name in messages is `name`.
    ScriptOutcome runStream(int input, std::FILE* answers, const std::string& name);

  private:
    // Each returns an empty string on success, else what failed.
    std::string execute(const Command& command);
    std::string runFrames(std::int64_t count);
    std::string wait(double seconds);
    std::string tapAt(engine::Vec2 point);
    std::string press(engine::Vec2 point);
    std::string release();
    std::string drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    std::string pinch(engine::Vec2 centre, double from, double to, double seconds);
    std::string key(const Command& command);
    std::string locate(const std::string& path, engine::Vec2& point);
    std::string checkOnScreen(engine::Vec2 point) const;
    std::string interrupted() const;
    static int framesFor(double seconds);

    Application& app_;
    std::optional<engine::Vec2> pressedAt_;
};

}  // namespace app
