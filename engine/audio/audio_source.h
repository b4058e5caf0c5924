#pragma once
// A playback channel on a scene object: one clip, a loop flag, a volume of
// 0..1, mute, and a playing state. play() always starts from the beginning
// (a playing source restarts); stop() ends playback; pause() holds the
// position until unPause(). Playback runs on the unscaled game clock, so a
// one-second clip reports isPlaying() for one second of clock time and then
// not, with or without a sound device.
//
// A source without a clip (a missing resource) is silent: play() does
// nothing and isPlaying() stays false. Only an active, enabled source plays;
// disabling it or deactivating its object stops it, and with playOnAwake it
// starts each time it becomes enabled. Giving it a different clip stops it.
//
// The loudness heard is volume × the listener's global volume, or 0 when muted.

#include "engine/audio/playback_cursor.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource final : public Behaviour {
    ENGINE_COMPONENT(AudioSource)

  public:
    void visitFields(FieldVisitor& visitor) override;

    const ClipRef& clip() const { return clip_; }
    void setClip(ClipRef clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool isPaused() const { return cursor_.isPaused(); }
    // Playback position in seconds; 0 when stopped.
    double time() const;

    // volume × listener volume, 0 when muted: what the device plays at.
    float effectiveVolume() const;
    // Stable per context, given when the source first awakes (0 before).
    int id() const { return id_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    double now() const;
    double clipLength() const { return clip_ ? clip_->lengthSeconds() : 0.0; }

    ClipRef clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    bool playOnAwake_ = true;
    PlaybackCursor cursor_;
    int id_ = 0;
};

}  // namespace engine
