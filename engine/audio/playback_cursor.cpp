#include "engine/audio/playback_cursor.h"

#include <cmath>

namespace engine {

namespace {
// Sixty frames of 1/60 s add up to a little less than 1 s in floating point;
// the tolerance keeps a 1 s clip from sounding one frame too long.
constexpr double kTolerance = 1e-9;

double wrap(double elapsed, double length) { return std::fmod(elapsed, length); }
}  // namespace

void PlaybackCursor::start(double now) {
    state_ = State::Playing;
    origin_ = now;
    held_ = 0;
}

void PlaybackCursor::stop() {
    state_ = State::Stopped;
    held_ = 0;
}

void PlaybackCursor::pause(double now, double length, bool loop) {
    if (!isPlaying(now, length, loop)) return;
    held_ = position(now, length, loop);
    state_ = State::Paused;
}

void PlaybackCursor::resume(double now) {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    origin_ = now - held_;
}

void PlaybackCursor::loopChanged(double now, double length, bool wasLooping) {
    if (state_ != State::Playing) return;
    if (!isPlaying(now, length, wasLooping)) {
        stop();
        return;
    }
    // Passes already completed are folded away so that the current one is the last.
    if (wasLooping) origin_ = now - wrap(elapsed(now), length);
}

bool PlaybackCursor::isPlaying(double now, double length, bool loop) const {
    if (state_ != State::Playing || length <= 0) return false;
    return loop || elapsed(now) + kTolerance < length;
}

double PlaybackCursor::position(double now, double length, bool loop) const {
    if (state_ == State::Paused) return held_;
    if (!isPlaying(now, length, loop)) return 0;
    return loop ? wrap(elapsed(now), length) : elapsed(now);
}

}  // namespace engine
