/*
 * Component registration and output set-up are separate steps here. installAudio() returns the
 * mixer in every case, with or without a device.
 */
#include "engine/audio/register.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/context.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>();
    registry.add<AudioListener>();
}

AudioMixer& installAudio(Context& context, AudioBackendKind kind) {
    AudioMixer& mixer = context.single<AudioMixer>();
    // An open device also means that an earlier call's render hook is not added again.
    if (kind == AudioBackendKind::Virtual || mixer.device()) return mixer;
    auto device = AudioDevice::open(context.log());
    if (!device) return mixer;
    context.log().info("Audio device open: " + device->driverName() + " driver at " +
                       std::to_string(device->sampleRate()) + " Hz");
    mixer.attachDevice(std::move(device));
    // Reached only once a device is attached; the hook refers to the mixer, which must outlive it.
    context.hooks().render.push_back([&mixer] { mixer.syncFrame(); });
    return mixer;
}

}  // namespace engine
