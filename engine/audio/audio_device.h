#pragma once
// The sound device: SDL_mixer on SDL's audio output, one mixer channel per
// audio source. It makes sources audible and nothing more: whether a source
// is playing is always the source's own answer on the game clock, and the
// device follows it (a clip that ended on the clock is halted here, a
// source that went away loses its channel at the next frame sync).
//
// Clips are converted once to the device's format and kept while any holder
// of the clip exists. With no sound card the device opens SDL's dummy
// driver, which consumes the mix in real time without a speaker.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"

struct Mix_Chunk;

namespace engine {

class AudioSource;
class Log;

class AudioDevice {
  public:
    // The default output, else the dummy driver; nullptr with an error line
    // when neither opens.
    static std::unique_ptr<AudioDevice> open(Log& log);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::string& driverName() const { return driver_; }
    int sampleRate() const { return rate_; }

    void start(AudioSource& source);
    void stop(const AudioSource& source);
    void pause(const AudioSource& source);
    void resume(const AudioSource& source);
    // The source's volume, mute or loop flag changed.
    void refresh(const AudioSource& source);
    // The listener volume changed: every channel's volume again.
    void refreshVolumes();
    // Once per frame: halt clips that ended on the clock, restart a clip whose
    // source was switched to looping while it played once, free the channels
    // of sources that are gone and the converted clips nobody holds.
    void sync();

    // Whether the source's mixer channel is sounding (paused counts).
    bool channelBusy(const AudioSource& source) const;
    bool channelPaused(const AudioSource& source) const;

    // The whole output holds while the app rests in the background (no
    // frames run, so the sources' clocks stand still too) and goes on where
    // it stopped. Channels a source paused itself stay paused on release.
    void hold();
    void release();
    bool held() const { return held_; }

  private:
    struct Channel {
        int source = 0;  // AudioSource::id(), 0 for a free channel
        Handle<AudioSource> handle;
        ClipRef clip;  // held while the channel plays it
        bool busy = false;
        bool looping = false;
    };
    struct ConvertedClip {
        std::weak_ptr<const AudioClip> clip;
        std::vector<std::uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;  // points into pcm
    };

    AudioDevice(Log& log, std::string driver, int rate, std::uint16_t format, int channels);
    // The clip's samples in the device's format: copied when only the channel
    // layout differs (false when more than that does), else through SDL's stream.
    bool copyForDevice(const AudioClip& clip, std::vector<std::uint8_t>& pcm) const;
    void convertForDevice(const AudioClip& clip, std::vector<std::uint8_t>& pcm) const;
    int findChannel(int source) const;
    int claimChannel(AudioSource& source);
    void play(int index, AudioSource& source, bool looping);
    void halt(int index);
    Mix_Chunk* chunkFor(const ClipRef& clip);
    void releaseUnusedClips();

    Log& log_;
    std::string driver_;
    int rate_;
    std::uint16_t format_;
    int outputChannels_;
    std::vector<Channel> channels_;
    std::map<const AudioClip*, ConvertedClip> converted_;
    bool held_ = false;
    std::vector<int> heldChannels_;  // the channels hold() paused
};

}  // namespace engine
