#pragma once
// The audio service of one engine context (context.single<AudioMixer>(),
// made without a device on first use): the global listener volume, the
// record of every clip started (the automation dump drains it) and, when a
// sound device is open, the device that makes the sources audible.
//
// Sources keep their own playback cursors on the unscaled game clock (see
// PlaybackCursor), so whether a source is playing is answered the same way
// with or without a device: headless runs and tests have no device, the
// window build opens one and the game behaves identically. The device only
// follows what the sources say: it starts, pauses, stops and sets volumes on
// one mixer channel per source, and once per frame catches up with clips
// that ended and with sources that went away.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;
class AudioSource;
class Context;

// One clip start: the clip's resource path, its loop flag, and the id of the
// source that plays it (AudioSource::id()).
struct StartedClip {
    std::string clip;
    bool loop = false;
    int source = 0;
};

class AudioMixer {
  public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Global volume of everything heard, 0..1 (clamped).
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    // Clips started since the last drain, oldest first.
    std::vector<StartedClip> drainStarted();
    const std::vector<StartedClip>& started() const { return started_; }

    void attachDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice* device() const { return device_.get(); }
    // Once per frame, after the frame's logic: the device catches up.
    void syncFrame();

    // Called by AudioSource as its state changes.
    int assignSourceId() { return ++lastSourceId_; }
    void sourceStarted(AudioSource& source);
    void sourceStopped(const AudioSource& source);
    void sourcePaused(const AudioSource& source);
    void sourceResumed(const AudioSource& source);
    void sourceSettingsChanged(const AudioSource& source);

  private:
    float listenerVolume_ = 1;
    std::vector<StartedClip> started_;
    std::unique_ptr<AudioDevice> device_;
    int lastSourceId_ = 0;
};

// Opens the sound device (SDL_mixer, falling back to SDL's dummy driver
// without a sound card) for the context's mixer, unless one is open. When
// even that fails the error is logged and sound stays virtual.
AudioMixer& openAudioDevice(Context& context);

}  // namespace engine
