#pragma once
// Where an audio source is in its clip, measured on the unscaled game clock.
// Sound runs in real time whatever the time scale, so the cursor reads the
// clock's unscaled time, which is constant within a frame: every question
// asked during one frame gets the same answer, and a non-looping clip of
// length L started at clock time t plays until the clock reaches t + L.
//
// The cursor keeps no clip: callers pass the clip length and the loop flag
// they hold, so a change of either takes effect at the next question.

namespace engine {

class PlaybackCursor {
  public:
    // Playing from the beginning of the clip at clock time `now`.
    void start(double now);
    void stop();
    // Pause keeps the position; resume continues from it. Both do nothing
    // in the wrong state (pausing a stopped cursor, resuming a playing one).
    void pause(double now, double length, bool loop);
    void resume(double now);
    // The loop flag changes from `wasLooping`. Turning looping off lets the
    // pass under way finish; turning it on does not revive a clip that
    // has already ended.
    void loopChanged(double now, double length, bool wasLooping);

    bool isPlaying(double now, double length, bool loop) const;
    bool isPaused() const { return state_ == State::Paused; }
    // Seconds into the clip; 0 when stopped or ended.
    double position(double now, double length, bool loop) const;

  private:
    enum class State { Stopped, Playing, Paused };
    double elapsed(double now) const { return now - origin_; }

    State state_ = State::Stopped;
    double origin_ = 0;  // clock time at which the clip was at position 0 (playing)
    double held_ = 0;    // position kept while paused
};

}  // namespace engine
