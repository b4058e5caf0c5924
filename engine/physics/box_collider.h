#pragma once
// A rectangle of `size` centred on the collider's offset, in the object's
// own space (for a UI object, in the rectangle's units around its pivot).

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
  public:
    Vec2 size{1, 1};

    void visitFields(FieldVisitor& visitor) override;

  protected:
    void buildWorldShape(const Affine2& localToWorld, WorldShape& out) const override;
};

}  // namespace engine
