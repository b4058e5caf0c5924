/*
 * Reduces the collider to a world centre and a single radius: radius 0.5 under axis scales 2 and 3
 * becomes 1.5.
 */
#include "engine/physics/circle_collider.h"

#include <algorithm>

namespace engine {

void CircleCollider::visitFields(FieldVisitor& visitor) {
    Collider::visitFields(visitor);
    visitor.visit("radius", radius);
}

void CircleCollider::buildWorldShape(const Affine2& localToWorld, WorldShape& out) const {
    const Vec2 scale = localToWorld.axisScale();
    out.setCircle(localToWorld.apply(offset), radius * std::max(scale.x, scale.y));
}

}  // namespace engine
