#include "engine/physics/rigidbody.h"

namespace engine {

const EnumInfo& EnumNames<BodyType>::info() {
    // These numbers must follow the enumerators' order in BodyType, where Dynamic is 0, Kinematic
    // 1 and Static 2.
    static const EnumInfo names{{{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}}};
    return names;
}

void Rigidbody::visitFields(FieldVisitor& visitor) {
    visitor.visit("bodyType", bodyType);
    visitor.visit("simulated", simulated);
}

}  // namespace engine
