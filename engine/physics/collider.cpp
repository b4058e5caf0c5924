/*
 * Ties a collider's enabled state to its place in the PhysicsWorld and feeds the object's
 * transform to the derived class's buildWorldShape. The transform is read anew on each call and
 * nothing is cached here.
 */
#include "engine/physics/collider.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// The derived colliders call this first, so the shared fields are visited before their own.
void Collider::visitFields(FieldVisitor& visitor) {
    visitor.visit("isTrigger", isTrigger);
    visitor.visit("offset", offset);
}

void Collider::onEnable() { context().single<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    // At context shutdown the world may be gone already or never have existed.
    if (auto* world = context().findSingle<PhysicsWorld>()) world->removeCollider(*this);
}

void Collider::computeWorldShape(WorldShape& out) const {
    buildWorldShape(transform().localToWorld(), out);
}

Rigidbody* Collider::attachedRigidbody() const {
    return object().getComponentInParent<Rigidbody>();
}

}  // namespace engine
