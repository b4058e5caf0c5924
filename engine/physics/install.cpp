/*
 * Makes the collider and rigidbody types known to the context's registry and drives the world from
 * the physics step hook.
 */
#include "engine/physics/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {

void install(Context& context) {
    // A repeated call must end here: a second hook would step the world twice in a row, and a new
    // trigger pair would hear enter and stay in the same physics step.
    if (!firstInstall(context, "engine/physics")) return;
    context.registry().add<BoxCollider>();
    context.registry().add<CircleCollider>();
    context.registry().add<PolygonCollider>();
    context.registry().add<Rigidbody>();
    PhysicsWorld& world = context.single<PhysicsWorld>();
    context.hooks().physicsStep.push_back([&world] { world.step(); });
}

}  // namespace engine::physics
