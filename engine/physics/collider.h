#pragma once
// Base of the 2D colliders (box, circle, polygon). A collider is a shape in
// the object's own space, placed in the world by the object's transform
// (position, rotation, scale on each axis, and for UI objects the rectangle
// layout; the shape's origin is the pivot), moved by `offset`. It takes part
// in physics while it is enabled and its object is active in the hierarchy:
// it joins the context's PhysicsWorld when enabled and leaves it when
// disabled, deactivated or destroyed, which ends its contacts at once with
// exit hooks. The object's tag is what behaviours compare in contact hooks.
//
// Like every behaviour it may be disabled; see physics_world.h for which
// pairs report and when.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
  public:
    bool isTrigger = false;  // reports enter/stay/exit instead of collision stay
    Vec2 offset{};           // shape origin in the object's own space

    void visitFields(FieldVisitor& visitor) override;
    void onEnable() override;
    void onDisable() override;

    // The geometry in world space for the transform as it is now.
    void computeWorldShape(WorldShape& out) const;
    // The rigidbody on this object or the nearest ancestor, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // Given by the physics world when the collider first joins it, in that
    // order; contacts and query results are ordered by it. 0 before that.
    std::uint64_t serial() const { return serial_; }

  protected:
    virtual void buildWorldShape(const Affine2& localToWorld, WorldShape& out) const = 0;

  private:
    friend class PhysicsWorld;
    std::uint64_t serial_ = 0;
    std::size_t slot_ = 0;  // place in the world's list while registered
    bool registered_ = false;
};

}  // namespace engine
