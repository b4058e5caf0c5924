#pragma once
// ICar: how a guide point steers whatever part of a car touches it, the car
// itself or one of its two sensors. Car and CarCollider implement it, so a
// guide point only asks the touching object for an ICar.

#include "engine/core/math.h"
#include "game/base/catalogue.h"

namespace town {

class ICar {
  public:
    virtual ~ICar() = default;
    // Places the car at the world position `pos` heading `way`, with a fresh look.
    virtual void Changeway(engine::Vec3 pos, 方向 way) = 0;
    // Turns the car to `way`.
    virtual void Changeway(方向 way) = 0;
};

}  // namespace town
