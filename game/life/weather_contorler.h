#pragma once
// WeatherContorler: the weather layer above the map. It darkens the scene
// with the "night" overlay, lets the rain fade in, shows the snow and
// changes the background music. In the dial's order sun → nosun → rain →
// snow → sun each change only touches what that step needs: the sun and the
// clouds leave the rain as it is, the rain leaves the snow and the music.
// It registers as GameManager::weather and starts with the sunny music.

#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "game/core/weather_contorler_base.h"

namespace engine {
class Image;
class Object;
class ParticleEmitter;
}  // namespace engine

namespace town {

class WeatherContorler : public WeatherContorlerBase {
    ENGINE_COMPONENT(WeatherContorler)
  public:
    static constexpr float kFadeTime = 1;

    engine::ComponentRef<engine::Image> night;
    engine::ComponentRef<engine::ParticleEmitter> rain;
    engine::Handle<engine::Object> snow;
    float raintime = 0;
    bool israin = false;

    void visitFields(engine::FieldVisitor& v) override;

    void ChangeWeather(Weather weather) override;

    void start() override;
    void update() override;

  private:
    float now() const;
    void playMusic(const char* path);
    void fadeNight(float opacity);
    void showSnow(bool shown);
};

}  // namespace town
