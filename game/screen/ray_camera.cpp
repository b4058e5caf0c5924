#include "game/screen/ray_camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/core/game_manager.h"

namespace town {

void RayCamera::visitFields(engine::FieldVisitor& v) {
    v.visit("camera", camera);
    v.visit("animal", animal);
}

void RayCamera::start() { camera = object().getComponent<engine::Camera>(); }

void RayCamera::update() {
    GameManager& game = GameManager::Of(context());
    if (!game.GetClick() || !game.animalCanTalk) return;
    engine::Camera* lens = camera.get();
    auto* world = context().findSingle<engine::PhysicsWorld>();
    if (!lens || !world) return;
    const engine::Vec3 point = lens->screenToWorldPoint(game.GetNumPos());
    // An animal's colliders sit on it or on its children (the feet it walks
    // on, the picture it is tapped on); a press on both still talks once.
    std::vector<AnimalCheer*> talked;
    for (engine::Collider* hit : world->overlapPointAll(point.xy())) {
        auto* talker = hit->object().getComponentInParent<AnimalCheer>();
        if (!talker || std::find(talked.begin(), talked.end(), talker) != talked.end()) continue;
        talked.push_back(talker);
        animal = talker;
        talker->Talk();
    }
}

}  // namespace town
