/*
 * Plays audio sources through SDL_mixer, keeping entry i of channels_ matched to mixer channel i.
 * start claims a channel for the source, has the clip converted to the device's format, or finds
 * it in converted_, and plays it; sync then brings the channels back in line with their sources
 * and frees conversions whose clips are gone. A busy channel holds a reference to its clip, and
 * that is what keeps the converted samples alive while the mixer reads them. hold and release
 * pause and resume the output as a whole, remembering which channels they touched.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Only a request: the device may settle on another rate or channel count, so open reads back the
// real values and conversion uses those.
constexpr int kRequestedRate = 44100;
constexpr int kRequestedChannels = 2;
// 1024 frames at 44.1 kHz: 23 ms of latency, small enough for tap sounds.
constexpr int kBufferFrames = 1024;

// Opens SDL audio and the mixer, with `driver` forced when given. The forced
// driver is a process-wide hint, so it is cleared again once the open is done.
bool openMixer(const char* driver, std::string& reason) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!ok) {
        reason = SDL_GetError();
    } else if (Mix_OpenAudio(kRequestedRate, AUDIO_S16SYS, kRequestedChannels, kBufferFrames) !=
               0) {
        reason = Mix_GetError();
        // Undoes the successful init, so that a second attempt with another driver initialises
        // audio afresh. The error text is copied before this call, which could change it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ok = false;
    }
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return ok;
}

// Scales 0 to 1 onto the mixer's integer range, where the maximum is 128: 0.25 gives 32, and
// values outside the range are clamped.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(Log& log) {
    std::string reason;
    // The first attempt leaves the driver choice to SDL; reason is overwritten by the second, so
    // each log line names its own failure.
    if (!openMixer(nullptr, reason)) {
        log.warning("No sound device (" + reason + "); audio runs on the silent dummy driver");
        if (!openMixer("dummy", reason)) {
            log.error("Audio device could not be opened (" + reason + "); sound is off");
            return nullptr;
        }
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<AudioDevice>(
        new AudioDevice(log, driver ? driver : "", rate, format, channels));
}

AudioDevice::AudioDevice(Log& log, std::string driver, int rate, std::uint16_t format, int channels)
    : log_(log),
      driver_(std::move(driver)),
      rate_(rate),
      format_(format),
      outputChannels_(channels) {
    // Drops the channels the mixer opens with, so its count starts at zero like channels_ and
    // grows with it in claimChannel.
    Mix_AllocateChannels(0);
}

AudioDevice::~AudioDevice() {
    // The order matters: silence the channels, free the chunks, then close the mixer. The sample
    // buffers go last, with converted_ itself, since a raw chunk only points at them.
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : converted_) Mix_FreeChunk(converted.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::findChannel(int source) const {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].source == source) return static_cast<int>(i);
    }
    return -1;
}

// Reuses the source's own channel, then a free one, and only then adds one. A source therefore
// never has two channels, and starting it again replaces what it was playing.
int AudioDevice::claimChannel(AudioSource& source) {
    if (int index = findChannel(source.id()); index >= 0) return index;
    // Id 0 marks a free channel, so this finds the first one; a real source must not have that id.
    int index = findChannel(0);
    if (index < 0) {
        channels_.emplace_back();
        index = static_cast<int>(channels_.size()) - 1;
        // The mixer must grow together with channels_, or the new index would name a channel it
        // does not have.
        Mix_AllocateChannels(static_cast<int>(channels_.size()));
    }
    channels_[index].source = source.id();
    channels_[index].handle = Handle<AudioSource>(&source);
    return index;
}

void AudioDevice::start(AudioSource& source) { play(claimChannel(source), source, source.loop()); }

void AudioDevice::play(int index, AudioSource& source, bool looping) {
    Channel& channel = channels_[index];
    Mix_Chunk* chunk = chunkFor(source.clip());
    // No clip, no samples or a failed conversion: the channel is silenced, so that an earlier clip
    // does not play on.
    if (!chunk) {
        halt(index);
        return;
    }
    Mix_Volume(index, mixerVolume(source.effectiveVolume()));
    // The mixer's loop count is the number of repeats after the first pass: -1 repeats without
    // end, 0 plays once.
    if (Mix_PlayChannel(index, chunk, looping ? -1 : 0) < 0) {
        log_.warning("Audio device could not play " + source.clip()->path + " (" + Mix_GetError() +
                     ")");
        halt(index);
        return;
    }
    // Replaces the reference to the previous clip only after the mixer has switched to the new
    // chunk, so the old samples are not released while in use.
    channel.clip = source.clip();
    channel.busy = true;
    channel.looping = looping;
}

// The channel stays assigned to its source, ready for another start; only sync gives it up, once
// the source is gone.
void AudioDevice::halt(int index) {
    Mix_HaltChannel(index);
    // Forgets that hold paused this channel, so release does not resume whatever it plays later.
    std::erase(heldChannels_, index);
    channels_[index].busy = false;
    channels_[index].looping = false;
    channels_[index].clip.reset();
}

void AudioDevice::stop(const AudioSource& source) {
    if (int index = findChannel(source.id()); index >= 0) halt(index);
}

void AudioDevice::pause(const AudioSource& source) {
    if (int index = findChannel(source.id()); index >= 0) Mix_Pause(index);
}

void AudioDevice::resume(const AudioSource& source) {
    if (int index = findChannel(source.id()); index >= 0) Mix_Resume(index);
}

void AudioDevice::refresh(const AudioSource& source) {
    // A loop switched off while the channel loops ends with the clock's pass
    // (sync halts it); one switched on is picked up by sync when the single
    // pass runs out.
    if (int index = findChannel(source.id()); index >= 0 && channels_[index].busy)
        Mix_Volume(index, mixerVolume(source.effectiveVolume()));
}

void AudioDevice::refreshVolumes() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        // Idle channels are skipped, as play sets the volume anew when they start.
        if (AudioSource* source = channels_[i].handle.get(); source && channels_[i].busy)
            Mix_Volume(static_cast<int>(i), mixerVolume(source->effectiveVolume()));
    }
}

void AudioDevice::sync() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const int index = static_cast<int>(i);
        Channel& channel = channels_[i];
        if (channel.source == 0) continue;
        AudioSource* source = channel.handle.get();
        if (!source) {
            halt(index);
            // Resetting the entry sets its source to 0, which lets claimChannel hand it out again.
            // It follows halt, which still has to stop the mixer channel.
            channel = Channel{};
            continue;
        }
        if (!channel.busy) continue;
        // A paused source keeps its channel and position; one that is neither playing nor paused
        // has ended by its own clock, even if the mixer still has sound left.
        if (!source->isPlaying() && !source->isPaused()) {
            halt(index);
        } else if (source->isPlaying() && source->loop() && !channel.looping &&
                   Mix_Playing(index) == 0) {
            // The single pass has run out while the source now loops, so the clip starts over,
            // this time with the mixer repeating it.
            play(index, *source, true);
        }
    }
    // Comes last because the halts above drop clip references, so a clip they held alone is
    // released in the same pass.
    releaseUnusedClips();
}

bool AudioDevice::channelBusy(const AudioSource& source) const {
    const int index = findChannel(source.id());
    return index >= 0 && Mix_Playing(index) != 0;
}

bool AudioDevice::channelPaused(const AudioSource& source) const {
    const int index = findChannel(source.id());
    return index >= 0 && Mix_Paused(index) != 0;
}

void AudioDevice::hold() {
    if (held_) return;
    held_ = true;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const int index = static_cast<int>(i);
        // Channels already paused are left out of the list, which is how release knows not to wake
        // them.
        if (Mix_Playing(index) != 0 && Mix_Paused(index) == 0) {
            Mix_Pause(index);
            heldChannels_.push_back(index);
        }
    }
}

void AudioDevice::release() {
    if (!held_) return;
    held_ = false;
    // Empties the list before resuming, so the next hold starts with none.
    for (int index : std::exchange(heldChannels_, {})) Mix_Resume(index);
}

Mix_Chunk* AudioDevice::chunkFor(const ClipRef& clip) {
    if (!clip || clip->samples.empty()) return nullptr;
    auto it = converted_.find(clip.get());
    // The key is a bare address, so an entry counts only while its weak reference still leads to
    // this very clip. Otherwise it is stale, and is freed and built again below.
    if (it != converted_.end() && it->second.clip.lock() == clip) return it->second.chunk;
    if (it != converted_.end()) {
        Mix_FreeChunk(it->second.chunk);
        converted_.erase(it);
    }

    ConvertedClip converted;
    converted.clip = clip;
    // The plain copy is tried first; the stream runs only when rate, sample format or channel
    // layout rule the copy out.
    if (!copyForDevice(*clip, converted.pcm)) convertForDevice(*clip, converted.pcm);
    if (converted.pcm.empty()) {
        log_.warning("Audio clip could not be converted for the device: " + clip->path + " (" +
                     SDL_GetError() + ")");
        return nullptr;
    }
    converted.chunk =
        Mix_QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(converted.pcm.size()));
    if (!converted.chunk) return nullptr;
    // Moving the entry into the map moves the vector without relocating its buffer, so the chunk's
    // pointer into pcm stays valid.
    return converted_.emplace(clip.get(), std::move(converted)).first->second.chunk;
}

// A clip already at the device's rate in 16-bit samples needs no resampling:
// its samples are copied as they are, a mono one to both sides of a stereo
// device. (SDL's stream would take them through floats, which costs more
// than the game's whole first frame for a piece of music.)
bool AudioDevice::copyForDevice(const AudioClip& clip, std::vector<std::uint8_t>& pcm) const {
    if (clip.sampleRate != rate_ || format_ != AUDIO_S16SYS) return false;
    const std::size_t samples = clip.samples.size();
    if (clip.channels == outputChannels_) {
        pcm.resize(samples * sizeof(std::int16_t));
        std::memcpy(pcm.data(), clip.samples.data(), pcm.size());
        return true;
    }
    if (clip.channels != 1 || outputChannels_ != 2) return false;
    pcm.resize(samples * 2 * sizeof(std::int16_t));
    auto* out = reinterpret_cast<std::int16_t*>(pcm.data());
    // Each mono sample is written to left and right: 5, -3 becomes 5, 5, -3, -3.
    for (std::size_t i = 0; i < samples; ++i) out[2 * i] = out[2 * i + 1] = clip.samples[i];
    return true;
}

void AudioDevice::convertForDevice(const AudioClip& clip, std::vector<std::uint8_t>& pcm) const {
    const std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                           format_, static_cast<Uint8>(outputChannels_), rate_);
    // SDL takes the length as an int, so larger clips are refused. The flush makes the stream give
    // out the tail it holds back for resampling; without it the end of the clip would be missing.
    const bool ok = stream && bytes <= static_cast<std::size_t>(INT_MAX) &&
                    SDL_AudioStreamPut(stream, clip.samples.data(), static_cast<int>(bytes)) == 0 &&
                    SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, pcm.data(), static_cast<int>(pcm.size()));
        // Trims to what was really delivered; an empty result, also left when a step above fails,
        // is how chunkFor recognises failure.
        pcm.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    if (stream) SDL_FreeAudioStream(stream);
}

void AudioDevice::releaseUnusedClips() {
    // Playing channels hold their clip, so an expired clip is on no channel.
    std::erase_if(converted_, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        // The chunk goes before its entry is erased, because erasing destroys the samples it
        // points into.
        Mix_FreeChunk(entry.second.chunk);
        return true;
    });
}

}  // namespace engine
