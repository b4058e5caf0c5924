/*
 * Turns a weather change into music, overlay, rain and snow effects. ChangeWeather acts at once on
 * music and snow, hands the overlay to a tween, and for rain only sets israin and raintime, from
 * which update derives the intensity each frame. The effects are looked up by child name in start,
 * and each use tolerates a missing one.
 */
#include "game/life/weather_contorler.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/fx/particle_emitter.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"

namespace town {

void WeatherContorler::visitFields(engine::FieldVisitor& v) {
    v.visit("night", night);
    v.visit("rain", rain);
    v.visit("snow", snow);
    v.visit("raintime", raintime);
    v.visit("israin", israin);
}

float WeatherContorler::now() const { return static_cast<float>(context().clock().time()); }

void WeatherContorler::start() {
    GameManager::Of(context()).weather = engine::Handle<WeatherContorlerBase>(this);
    playMusic("背景音乐/晴天");
    engine::Object* nightObject = object().find("night");
    engine::Object* rainObject = object().find("RainPrefab2D");
    engine::Object* snowObject = object().find("snow");
    night = nightObject ? nightObject->getComponent<engine::Image>() : nullptr;
    rain = rainObject ? rainObject->getComponent<engine::ParticleEmitter>() : nullptr;
    snow = snowObject ? snowObject->handle() : nullptr;
}

void WeatherContorler::update() {
    if (!israin) return;
    if (engine::ParticleEmitter* effect = rain.get()) {
        // Seconds since the rain began serve directly as the intensity: 0.25 after a quarter
        // second, held at 1 from the first second on.
        effect->setIntensity(std::min(now() - raintime, 1.0f));
    }
}

void WeatherContorler::ChangeWeather(Weather weather) {
    switch (weather) {
        case Weather::sun:
            playMusic("背景音乐/晴天");
            // Only the darkness and the snow are cleared here; israin stays as it was.
            fadeNight(0);
            showSnow(false);
            return;
        case Weather::nosun:
            playMusic("背景音乐/阴天");
            fadeNight(0.5f);
            return;
        case Weather::rain:
            fadeNight(0.2f);
            israin = true;
            // Restarts the ramp, so choosing rain while it already rains drops the intensity to 0
            // and raises it again.
            raintime = now();
            return;
        case Weather::snow:
            playMusic("背景音乐/下雪");
            // Without this, the next update would overwrite the zero intensity set below.
            israin = false;
            if (engine::ParticleEmitter* effect = rain.get()) effect->setIntensity(0);
            showSnow(true);
            return;
    }
}

void WeatherContorler::playMusic(const char* path) {
    if (AudioManager* audio = AudioManager::Main()) audio->Play(path, AudioMode::loop, 0);
}

void WeatherContorler::fadeNight(float opacity) {
    engine::Image* overlay = night.get();
    if (!overlay) return;
    // The tween outlives this call, so its callbacks hold a handle instead of the raw pointer: if
    // the overlay is destroyed during the fade, they read 0 and write nothing.
    engine::Handle<engine::Image> target(overlay);
    context().single<engine::TweenManager>().tweenFloat(
        *overlay, [target] { return target ? target->color.a : 0.0f; },
        [target](float alpha) {
            if (engine::Image* image = target.get()) image->color.a = alpha;
        },
        opacity, kFadeTime);
}

void WeatherContorler::showSnow(bool shown) {
    if (engine::Object* effect = snow.get()) effect->setActive(shown);
}

}  // namespace town
