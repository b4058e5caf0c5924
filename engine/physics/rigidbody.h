#pragma once
// The body a collider moves with. Detection only: a rigidbody never moves
// anything and feels no force; it only decides which contacts report.
//
//   Dynamic    reports triggers and solid contacts with everything;
//   Kinematic  reports triggers with everything, solid contacts only with
//              dynamic bodies;
//   Static     like a collider without any rigidbody.
// A rigidbody that is not simulated takes its colliders out of physics
// altogether: no contacts and no query finds them.
//
// A collider belongs to the rigidbody on its own object or, failing that,
// on the nearest ancestor; colliders of one rigidbody never touch each other.

#include "engine/core/component.h"

namespace engine {

enum class BodyType { Dynamic, Kinematic, Static };

template <>
struct EnumNames<BodyType> {
    static const EnumInfo& info();
};

class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)
  public:
    BodyType bodyType = BodyType::Dynamic;
    bool simulated = true;

    void visitFields(FieldVisitor& visitor) override;
};

}  // namespace engine
