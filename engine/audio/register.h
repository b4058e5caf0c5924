#pragma once
// Entry points of the audio module: the component types templates can name
// (AudioSource, AudioListener), and the per-context set-up that chooses
// where sound goes.
//
// Virtual: no output. Sources play on the unscaled game clock only; this is
// what headless runs and tests use, and it is deterministic.
// Device: the same, made audible through SDL_mixer (falling back to SDL's
// dummy driver without a sound card, and to virtual when even that fails).

namespace engine {

class AudioMixer;
class ComponentRegistry;
class Context;

enum class AudioBackendKind { Virtual, Device };

void registerAudioComponents(ComponentRegistry& registry);
// Makes the context's AudioMixer and, for Device, opens the device and syncs
// it once per frame in the render stage. Calling it again keeps the device
// that is already open.
AudioMixer& installAudio(Context& context, AudioBackendKind kind);

}  // namespace engine
