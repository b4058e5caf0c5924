/*
 * Registers the audio components and hooks the mixer into the render stage. The firstInstall()
 * guard keeps a repeated call from hooking it twice, and the hook needs the mixer to outlive it.
 */
#include "engine/audio/install.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/context.h"
#include "engine/core/install_once.h"

namespace engine::audio {

void install(Context& context) {
    if (!firstInstall(context, "engine/audio")) return;
    context.registry().add<AudioSource>();
    context.registry().add<AudioListener>();
    AudioMixer& mixer = context.single<AudioMixer>();
    context.hooks().render.push_back([&mixer] { mixer.syncFrame(); });
}

}  // namespace engine::audio
