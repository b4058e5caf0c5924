#pragma once
// The smallest town-life scene: a context with physics, tweens, the UI,
// animation, effect and audio components, the resource loader on the generated asset folder,
// an audio manager on the virtual backend and town life's behaviours, and a
// world-space map canvas of 100 canvas units per world unit holding the car
// container "MoveMap/Car" and the animal container "Animal".

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/anim_sources.h"
#include "engine/anim/install.h"
#include "engine/audio/audio_codec.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/fx/install.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/install.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/install.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"
#include "engine/tween/install.h"
#include "engine/ui/canvas.h"
#include "engine/ui/install.h"
#include "game/audio/audio_manager.h"
#include "game/life/install.h"

namespace town::testing {

class LifeWorld {
  public:
    explicit LifeWorld(std::uint32_t seed = 7) : context(seed) {
        context.log().setEchoToStderr(false);
        engine::ui::install(context);
        engine::physics::install(context);
        physics = &context.single<engine::PhysicsWorld>();
        engine::anim::install(context);
        engine::audio::install(context);
        engine::fx::install(context);
        engine::tween::install(context);
        resources = &engine::resources::install(context, TOWN_ASSET_DIR);
        resources->setClipDecoder(
            [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
                return engine::decodeAudio(bytes, path);
            });
        engine::connectAnimSources(context, *resources);
        engine::Object::createRoot(context, "AudioManager").addComponent<AudioManager>();
        town::life::install(context);
        map = &engine::Object::createRoot(context, "Map");
        map->transform().makeRect();
        // The canvas fits itself to the screen as it wakes; a world canvas
        // keeps the scale it is given afterwards.
        map->addComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
        map->transform().setLocalScale({0.01f, 0.01f, 1});
        map->transform().setLayout({});
        map->transform().setSizeDelta({0, 0});
        moveMap = &rect(*map, "MoveMap");
        cars = &rect(*moveMap, "Car");
        animals = &rect(*map, "Animal");
    }

    engine::Object& rect(engine::Object& parent, const std::string& name) {
        engine::Object& o = parent.createChild(name);
        o.transform().makeRect();
        o.transform().setSizeDelta({0, 0});
        return o;
    }
    // Clips started since the last call, by their path below "Audio/".
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& started : context.single<engine::AudioMixer>().drainStarted()) {
            out.push_back(started.clip.substr(std::string("Audio/").size()));
        }
        return out;
    }
    // One frame of exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) context.runFrame(0.02);
    }

    engine::Context context;
    engine::PhysicsWorld* physics = nullptr;
    engine::Resources* resources = nullptr;
    engine::Object* map = nullptr;
    engine::Object* moveMap = nullptr;
    engine::Object* cars = nullptr;
    engine::Object* animals = nullptr;
};

}  // namespace town::testing
