#pragma once
// A circle of `radius` around the collider's offset. It stays a circle under
// any scale: the world radius is the radius times the larger of the two axis
// scales of the object's world transform.

#include "engine/physics/collider.h"

namespace engine {

class CircleCollider final : public Collider {
    ENGINE_COMPONENT(CircleCollider)
  public:
    float radius = 0.5f;

    void visitFields(FieldVisitor& visitor) override;

  protected:
    void buildWorldShape(const Affine2& localToWorld, WorldShape& out) const override;
};

}  // namespace engine
