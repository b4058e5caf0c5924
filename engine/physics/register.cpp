/*
 * Fills a component registry with the physics types and hooks the contact step of a context's
 * world into its physics stage.
 */
#include "engine/physics/register.h"

#include "engine/core/context.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<BoxCollider>();
    registry.add<CircleCollider>();
    registry.add<PolygonCollider>();
    registry.add<Rigidbody>();
}

PhysicsWorld& installPhysics(Context& context) {
    PhysicsWorld& world = context.single<PhysicsWorld>();
    // The lambda holds only a reference, so the world must outlive the hook; hooking twice would
    // step it twice.
    if (world.markHooked()) context.hooks().physicsStep.push_back([&world] { world.step(); });
    return world;
}

}  // namespace engine
