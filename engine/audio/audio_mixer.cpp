/*
 * Passes what sources report on to the sound device and keeps the listener volume and the list of
 * started clips itself. Without a device the notifications go no further, so sources need not
 * check for one. openAudioDevice() attaches the device, and syncFrame() reaches it from then on.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/context.h"

namespace engine {

AudioMixer::AudioMixer() = default;

// Defaulted here because destroying the unique_ptr needs the complete AudioDevice type, which the
// header only declares.
AudioMixer::~AudioMixer() = default;

void AudioMixer::setListenerVolume(float volume) {
    // NaN fails the comparison and becomes 0; 1.5 becomes 1.
    listenerVolume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
    if (device_) device_->refreshVolumes();
}

std::vector<StartedClip> AudioMixer::drainStarted() { return std::exchange(started_, {}); }

void AudioMixer::attachDevice(std::unique_ptr<AudioDevice> device) { device_ = std::move(device); }

void AudioMixer::syncFrame() {
    if (device_) device_->sync();
}

void AudioMixer::sourceStarted(AudioSource& source) {
    // Recorded with or without a device. The source must have a clip, which play() checks first.
    started_.push_back({source.clip()->path, source.loop(), source.id()});
    if (device_) device_->start(source);
}

void AudioMixer::sourceStopped(const AudioSource& source) {
    if (device_) device_->stop(source);
}

void AudioMixer::sourcePaused(const AudioSource& source) {
    if (device_) device_->pause(source);
}

void AudioMixer::sourceResumed(const AudioSource& source) {
    if (device_) device_->resume(source);
}

void AudioMixer::sourceSettingsChanged(const AudioSource& source) {
    if (device_) device_->refresh(source);
}

AudioMixer& openAudioDevice(Context& context) {
    AudioMixer& mixer = context.single<AudioMixer>();
    if (mixer.device()) return mixer;
    auto device = AudioDevice::open(context.log());
    if (!device) return mixer;
    context.log().info("Audio device open: " + device->driverName() + " driver at " +
                       std::to_string(device->sampleRate()) + " Hz");
    mixer.attachDevice(std::move(device));
    return mixer;
}

}  // namespace engine
