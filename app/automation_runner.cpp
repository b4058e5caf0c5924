/*
 * Plays a script of commands against a running Application, either all at once from a parsed
 * Script or line by line from a stream that gets an answer after each line. Both paths run the
 * splash frames until the first scene is open, then hand commands to one dispatcher. Input
 * commands feed engine::Input and then step the application, since fed input needs frames to take
 * effect. Nearly everything here returns a string, where empty means success and text is the
 * reason for failure; the first failure ends the script. A press held between commands is
 * remembered in pressedAt_, which guards the other pointer gestures.
 */
#include "app/automation_runner.h"

#include <cmath>
#include <cstdio>

#include "app/application.h"
#include "app/line_reader.h"
#include "app/scene_dump.h"
#include "app/screen_locator.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace app {

namespace {

// Touch ids for the two pinch fingers; pinch() puts finger 0 on the left and the other on the
// right.
constexpr int kPinchFingers[2] = {0, 1};
// A wait gives up when the game clock has not moved for this many frames
// (a time scale of 0 would otherwise hang the run).
constexpr int kStalledClockFrames = 300;

engine::Vec2 point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

// An empty script succeeds without running a frame. If the run ends during the splash, the first
// command is blamed, so the message still has a line to point to.
ScriptOutcome AutomationRunner::run(const Script& script) {
    auto failure = [&](const Command& c, const std::string& what) {
        return ScriptOutcome{false, printable(script.name + ":" + std::to_string(c.line) + ": " +
                                              c.text + ": " + what)};
    };
    if (!script.commands.empty() && !app_.runUntilFirstScene())
        return failure(script.commands.front(), interrupted());
    for (const Command& command : script.commands) {
        const std::string what = execute(command);
        if (!what.empty()) return failure(command, what);
    }
    return {};
}

// Answers "ok N" or "failed ..." and flushes each time, so a sender can wait for an answer before
// writing its next line. N counts the lines read, including those that parse to no command, which
// are answered "ok" too.
ScriptOutcome AutomationRunner::runStream(int input, std::FILE* answers, const std::string& name) {
    auto stopped = [&](int number, const std::string& what) {
        const std::string message = printable(name + ":" + std::to_string(number) + ": " + what);
        std::fprintf(answers, "failed %s\n", message.c_str());
        std::fflush(answers);
        return ScriptOutcome{false, message};
    };
    if (!app_.runUntilFirstScene()) return stopped(1, interrupted());
    LineReader reader(input);
    std::string raw;
    for (int number = 1;; ++number) {
        // No frames run while waiting for a line, so the game clock stands still between commands.
        // The callback lets a quit signal or a reached frame limit end the wait.
        switch (reader.next(raw, [this] { return app_.quitRequested(); })) {
            case LineReader::Status::Line:
                break;
            case LineReader::Status::End:
                return {};
            case LineReader::Status::Stopped:
                return stopped(number, interrupted());
            case LineReader::Status::TooLong:
                return stopped(number, "a line longer than 1 MB");
            case LineReader::Status::Failed:
                return stopped(number, "the script cannot be read");
        }
        const ParsedLine line = parseScriptLine(raw, number, name);
        // The parser was given the name and number, so its error is sent as it is instead of going
        // through stopped(), which would prefix them again.
        if (!line.ok()) {
            std::fprintf(answers, "failed %s\n", line.error.c_str());
            std::fflush(answers);
            return {false, line.error};
        }
        if (line.command) {
            if (const std::string what = execute(*line.command); !what.empty())
                return stopped(number, line.command->text + ": " + what);
        }
        // A reader that has gone away ends the script (SIGPIPE is ignored
        // for stream scripts, so the write fails instead of ending the run).
        if (std::fprintf(answers, "ok %d\n", number) < 0 || std::fflush(answers) != 0)
            return {false, printable(name + ":" + std::to_string(number) +
                                     ": the answers cannot be written")};
    }
}

std::string AutomationRunner::execute(const Command& c) {
    using Kind = Command::Kind;
    // Numbers are read by position and their count is not checked here: a drag needs five (from x,
    // y, to x, y, seconds), as does a pinch (centre x, y, start distance, end distance, seconds).
    const auto& n = c.numbers;
    std::string error;
    switch (c.kind) {
        case Kind::Frames:
            return runFrames(static_cast<std::int64_t>(n[0]));
        case Kind::Wait:
            return wait(n[0]);
        case Kind::Tap:
        case Kind::Press: {
            engine::Vec2 at;
            if (auto what = locate(c.path, at); !what.empty()) return what;
            return c.kind == Kind::Tap ? tapAt(at) : press(at);
        }
        case Kind::Release:
            return release();
        case Kind::Drag:
            return drag(point(n[0], n[1]), point(n[2], n[3]), n[4]);
        case Kind::TapAt:
            if (auto what = checkOnScreen(point(n[0], n[1])); !what.empty()) return what;
            return tapAt(point(n[0], n[1]));
        case Kind::Key:
            return key(c);
        case Kind::Pause:
            app_.pause();
            return {};
        case Kind::Resume:
            app_.resume();
            return {};
        case Kind::Resize:
            if (!app_.resize(static_cast<int>(n[0]), static_cast<int>(n[1]), error)) return error;
            // A screenshot reads the frame last shown, so one frame runs at the new size before
            // the next command.
            return runFrames(1);
        case Kind::Screenshot:
            return app_.screenshot(c.path, error) ? std::string() : error;
        case Kind::Dump:
            return writeDump(app_.context(), c.path, error) ? std::string() : error;
        case Kind::Pinch:
            return pinch(point(n[0], n[1]), n[2], n[3], n[4]);
    }
    return "unknown command";
}

std::string AutomationRunner::runFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (!app_.step()) return interrupted();
    }
    return {};
}

// Waits in game time, not real time: at a time scale of 0.5, one second takes about 120 frames of
// 1/60 s. Zero seconds runs no frame.
std::string AutomationRunner::wait(double seconds) {
    const auto& clock = app_.context().clock();
    const double until = clock.time() + seconds;
    double lastTime = clock.time();
    int stalled = 0;
    // The tolerance keeps float sums of frame times from costing an extra frame.
    while (clock.time() < until - 1e-9) {
        if (!app_.step()) return interrupted();
        // Counts consecutive frames without progress; a single tick of the clock starts the count
        // again, so slow motion is not mistaken for a stop.
        stalled = clock.time() > lastTime ? 0 : stalled + 1;
        lastTime = clock.time();
        if (stalled >= kStalledClockFrames) return "the game clock has stopped (time scale 0)";
    }
    return {};
}

// Takes two frames, one with the button down and one with it up, so the game sees both states.
std::string AutomationRunner::tapAt(engine::Vec2 at) {
    if (auto what = press(at); !what.empty()) return what;
    return release();
}

std::string AutomationRunner::press(engine::Vec2 at) {
    if (pressedAt_) return "a press is still held (release it first)";
    engine::Input& input = app_.input();
    input.feedMouseMove(at);
    input.feedMouseButton(0, true, at);
    pressedAt_ = at;
    return runFrames(1);
}

std::string AutomationRunner::release() {
    if (!pressedAt_) return "nothing is pressed";
    app_.input().feedMouseButton(0, false, *pressedAt_);
    pressedAt_.reset();
    return runFrames(1);
}

// Half a second takes 32 frames: one for the press at the start, 30 moves, one for the release.
// The last move has i equal to steps and so lands on the end point before the button goes up.
std::string AutomationRunner::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    if (pressedAt_) return "a press is still held (release it first)";
    engine::Input& input = app_.input();
    input.feedMouseMove(from);
    input.feedMouseButton(0, true, from);
    if (auto what = runFrames(1); !what.empty()) return what;
    const int steps = framesFor(seconds);
    for (int i = 1; i <= steps; ++i) {
        // The cast keeps the division in floating point; with integers the fraction would be 0
        // until the last step.
        input.feedMouseMove(engine::Vec2::lerp(from, to, static_cast<float>(i) / steps));
        if (auto what = runFrames(1); !what.empty()) return what;
    }
    input.feedMouseButton(0, false, to);
    return runFrames(1);
}

// Distances are between the fingers, which lie level on either side of the centre: a centre x of
// 400 and a distance of 100 put them at 350 and 450.
std::string AutomationRunner::pinch(engine::Vec2 centre, double from, double to, double seconds) {
    if (!app_.touchDevice()) return "pinch needs a touch device (--device android or ios)";
    if (pressedAt_) return "a press is still held (release it first)";
    engine::Input& input = app_.input();
    auto fingerAt = [&](int finger, double distance) {
        const float half = static_cast<float>(distance / 2);
        return centre + engine::Vec2{finger == 0 ? -half : half, 0};
    };
    for (int f : kPinchFingers) input.feedTouchDown(f, fingerAt(f, from));
    if (auto what = runFrames(1); !what.empty()) return what;
    const int steps = framesFor(seconds);
    for (int i = 1; i <= steps; ++i) {
        const double distance = from + (to - from) * i / steps;
        // Both fingers move before the frame runs, so no frame sees one at the new distance and
        // the other at the old.
        for (int f : kPinchFingers) input.feedTouchMove(f, fingerAt(f, distance));
        if (auto what = runFrames(1); !what.empty()) return what;
    }
    for (int f : kPinchFingers) input.feedTouchUp(f, fingerAt(f, to));
    return runFrames(1);
}

// Held keys go down before the main key and up after it, so they are down for both of its events.
// All of these are fed before the first of the two frames runs.
std::string AutomationRunner::key(const Command& command) {
    engine::Input& input = app_.input();
    for (engine::Key held : command.held) input.feedKey(held, true);
    input.feedKey(command.key, true);
    input.feedKey(command.key, false);
    for (engine::Key held : command.held) input.feedKey(held, false);
    return runFrames(2);
}

// Looks the object up at the moment of the command, so a moving target is hit where it is now. An
// inactive object is refused, as is one whose centre is off the screen.
std::string AutomationRunner::locate(const std::string& path, engine::Vec2& at) {
    engine::Object* object = app_.context().scenes().find(path);
    if (!object) return "no object at this path";
    if (!object->activeInHierarchy()) return "the object is inactive";
    const ScreenPoint place = objectCentreOnScreen(*object);
    if (!place.point) return "the object has no place on the screen: " + place.error;
    at = *place.point;
    return checkOnScreen(at);
}

std::string AutomationRunner::checkOnScreen(engine::Vec2 at) const {
    const engine::Vec2 size = app_.screenSize();
    // The far edges count as on the screen: x = 640 passes at a width of 640. A NaN coordinate
    // fails the comparisons and is reported as off the screen.
    if (at.x >= 0 && at.y >= 0 && at.x <= size.x && at.y <= size.y) return {};
    char text[96];
    std::snprintf(text, sizeof text, "the point (%g, %g) is off the screen", at.x, at.y);
    return text;
}

// The reason is empty when step() refused because the application is not open or already closed; a
// frame limit gives, for example, "(--frames 100 reached)".
std::string AutomationRunner::interrupted() const {
    const std::string& reason = app_.quitReason();
    return "the run ended before the command finished" +
           (reason.empty() ? std::string() : " (" + reason + ")");
}

// Rounds to the nearest frame: 0.1 s gives 6, while 0.005 s would give 0 and is raised to 1.
// Callers divide by the result, so it must not be zero.
int AutomationRunner::framesFor(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / Application::kFixedFrameSeconds)));
}

}  // namespace app
