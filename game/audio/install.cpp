/*
 * Adds the audio manager behaviour to a context's registry, at most once per context under one
 * key.
 */
#include "game/audio/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/audio/audio_manager.h"

namespace town::audio {

void install(engine::Context& context) {
    if (!engine::firstInstall(context, "game/audio")) return;
    context.registry().add<AudioManager>();
}

}  // namespace town::audio
