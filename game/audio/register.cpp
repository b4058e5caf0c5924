/*
 * Adds the audio manager behaviour to a registry the caller passes directly.
 */
#include "game/audio/register.h"

#include "engine/core/registry.h"
#include "game/audio/audio_manager.h"

namespace town {

void registerAudioComponents(engine::ComponentRegistry& registry) { registry.add<AudioManager>(); }

}  // namespace town
