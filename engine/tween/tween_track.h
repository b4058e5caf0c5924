#pragma once
// What a tween animates: a track reads its start value from the target when
// the tween starts (after any delay) and writes the value for an eased
// progress. Tracks never check that their target still exists; the tween
// that owns them does before every call.

namespace engine {

class TweenTrack {
  public:
    virtual ~TweenTrack() = default;
    // Reads the start value; called once, when the delay is over.
    virtual void start() = 0;
    // Writes the value at `eased` progress (0 = start, 1 = end, beyond for
    // overshooting eases), shifted by `wholeChanges` full changes for
    // incremental loops.
    virtual void apply(float eased, int wholeChanges) = 0;
};

}  // namespace engine
