/*
 * Each source pairs a PlaybackCursor, which works out from the clock whether and where the clip is
 * playing, with notifications to the context's AudioMixer. The control methods change the cursor
 * first and then tell the mixer.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine {

namespace {
float clampVolume(float volume) {
    // NaN counts as silence rather than slipping through the clamp.
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
}
}  // namespace

void AudioSource::visitFields(FieldVisitor& visitor) {
    visitor.visit("clip", clip_);
    visitor.visit("mute", mute_);
    visitor.visit("playOnAwake", playOnAwake_);
    visitor.visit("loop", loop_);
    // The visitor works on a copy, and what it leaves there is clamped before being stored.
    float volume = volume_;
    visitor.visit("volume", volume);
    volume_ = clampVolume(volume);
}

double AudioSource::now() const { return context().clock().unscaledTime(); }

void AudioSource::setClip(ClipRef clip) {
    if (clip == clip_) return;
    // Must come before the clip is replaced: stop() judges by the old clip's length whether the
    // source is sounding, and so whether the mixer is told.
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
    if (loop == loop_) return;
    // Runs while loop_ still holds the old flag. A 2 s clip that has looped for 5 s is 1 s into
    // its third pass, so turning looping off lets it end 1 s later.
    cursor_.loopChanged(now(), clipLength(), loop_);
    loop_ = loop;
    if (isPlaying() || isPaused()) context().single<AudioMixer>().sourceSettingsChanged(*this);
}

void AudioSource::setVolume(float volume) {
    volume_ = clampVolume(volume);
    if (isPlaying() || isPaused()) context().single<AudioMixer>().sourceSettingsChanged(*this);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (isPlaying() || isPaused()) context().single<AudioMixer>().sourceSettingsChanged(*this);
}

void AudioSource::play() {
    if (!clip_ || clipLength() <= 0) return;
    if (!isActiveAndEnabled()) {
        context().log().warning("Audio source on " + object().path() +
                                " is disabled or inactive; play() ignored");
        return;
    }
    // A playing source restarts without a sourceStopped() in between, so the device can get a
    // start for a source it is already sounding.
    cursor_.start(now());
    context().single<AudioMixer>().sourceStarted(*this);
}

void AudioSource::stop() {
    // Read before the cursor stops, since both are false afterwards.
    const bool sounding = isPlaying() || isPaused();
    cursor_.stop();
    if (sounding) context().single<AudioMixer>().sourceStopped(*this);
}

void AudioSource::pause() {
    if (!isPlaying()) return;
    cursor_.pause(now(), clipLength(), loop_);
    context().single<AudioMixer>().sourcePaused(*this);
}

void AudioSource::unPause() {
    if (!isPaused()) return;
    cursor_.resume(now());
    context().single<AudioMixer>().sourceResumed(*this);
}

bool AudioSource::isPlaying() const { return cursor_.isPlaying(now(), clipLength(), loop_); }

double AudioSource::time() const { return cursor_.position(now(), clipLength(), loop_); }

float AudioSource::effectiveVolume() const {
    if (mute_) return 0;
    return volume_ * context().single<AudioMixer>().listenerVolume();
}

void AudioSource::awake() { id_ = context().single<AudioMixer>().assignSourceId(); }

void AudioSource::onEnable() {
    if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
