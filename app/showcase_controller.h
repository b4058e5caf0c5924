#pragma once
// The behaviour of the engine showcase scene: every button click counts,
// updates the counter text, plays the click sound and bursts sparkles; the
// play button pulses (an endless yoyo tween) and the camera pans slowly
// across the world canvas. The scene exercises render, UI, tweens, particles
// and audio together and doubles as an example of driving the engine.

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/fx/particle_emitter.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace app {

class ShowcaseController : public engine::Behaviour {
    ENGINE_COMPONENT(ShowcaseController)
  public:
    engine::ComponentRef<engine::Button> hello;
    engine::ComponentRef<engine::Button> nihao;
    engine::ComponentRef<engine::Text> counter;
    engine::ComponentRef<engine::ParticleEmitter> sparkles;
    engine::ComponentRef<engine::AudioSource> clickSound;
    engine::ComponentRef<engine::Camera> camera;
    engine::Handle<engine::Object> pulse;
    float panDistance = 2;
    int clicks = 0;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;

  private:
    void clicked(const std::string& greeting);
};

}  // namespace app
