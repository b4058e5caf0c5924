#pragma once
// The point at which sound is heard. The engine has no positional sound, so
// the component itself carries no settings: it marks the object that hears
// (scenes and templates place it), and its static volume is the global
// volume of everything heard, 0..1, kept by the current context's
// AudioMixer whether or not any listener component exists.

#include "engine/core/component.h"

namespace engine {

class AudioListener final : public Component {
    ENGINE_COMPONENT(AudioListener)

  public:
    static float volume();
    static void setVolume(float volume);
};

}  // namespace engine
