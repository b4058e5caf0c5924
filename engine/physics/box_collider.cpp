/*
 * Carries the box's size and offset through the object's transform into four world corners, which
 * finishBox then completes.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace engine {

void BoxCollider::visitFields(FieldVisitor& visitor) {
    Collider::visitFields(visitor);
    visitor.visit("size", size);
}

void BoxCollider::buildWorldShape(const Affine2& localToWorld, WorldShape& out) const {
    // A negative size counts as its absolute value, which keeps the corner order the same: size
    // (-2, 4) gives half (1, 2).
    const Vec2 half{std::fabs(size.x) / 2, std::fabs(size.y) / 2};
    out.points.clear();
    out.points.push_back(localToWorld.apply(offset + Vec2{-half.x, -half.y}));
    out.points.push_back(localToWorld.apply(offset + Vec2{half.x, -half.y}));
    out.points.push_back(localToWorld.apply(offset + Vec2{half.x, half.y}));
    out.points.push_back(localToWorld.apply(offset + Vec2{-half.x, half.y}));
    out.finishBox();
}

}  // namespace engine
