/*
 * Passes the listener volume to and from the current context's AudioMixer, so a context must be
 * current.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/context.h"

namespace engine {

float AudioListener::volume() { return Context::current().single<AudioMixer>().listenerVolume(); }

void AudioListener::setVolume(float volume) {
    Context::current().single<AudioMixer>().setListenerVolume(volume);
}

}  // namespace engine
