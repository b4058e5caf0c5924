#pragma once
// The audio module in a context: the component types templates can name
// (AudioSource, AudioListener), the context's AudioMixer, and the device's
// catch-up once per frame in the render stage.
//
// Without a device (headless runs, tests) sources play on the unscaled game
// clock only, which is deterministic; openAudioDevice (audio_mixer.h) makes
// the same sources audible.

namespace engine {
class Context;
}

namespace engine::audio {

void install(Context& context);

}  // namespace engine::audio
