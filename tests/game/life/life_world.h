#pragma once
// The smallest town-life scene: a context with physics, the UI components,
// the resource loader on the generated asset folder and town life's
// behaviours, and a world-space map canvas of 100 canvas units per world
// unit holding the car container "MoveMap/Car".

#include <gtest/gtest.h>

#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/register.h"
#include "game/life/register.h"

namespace town::testing {

class LifeWorld {
  public:
    explicit LifeWorld(std::uint32_t seed = 7) : context(seed) {
        context.log().setEchoToStderr(false);
        engine::registerUiComponents(context.registry());
        engine::registerPhysicsComponents(context.registry());
        physics = &engine::installPhysics(context);
        resources = &engine::installResources(context, TOWN_ASSET_DIR);
        installLife(context);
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
    }

    engine::Object& rect(engine::Object& parent, const std::string& name) {
        engine::Object& o = parent.createChild(name);
        o.transform().makeRect();
        o.transform().setSizeDelta({0, 0});
        return o;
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
};

}  // namespace town::testing
