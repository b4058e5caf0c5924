#pragma once
// What cell editing needs of an animal. The animal behaviour derives from
// this class; cell editing finds it on the objects of colliders near a
// changed cell and on a freshly placed animal.
//
//   SetHappyTime(anchor)  a building changed in the cell of `anchor`: cheer at it;
//   Talk()                say something (a random voice).

#include "engine/core/component.h"

namespace engine {
class Object;
}

namespace town {

class AnimalCheer : public engine::Behaviour {
  public:
    virtual void SetHappyTime(engine::Object& anchor) = 0;
    virtual void Talk() = 0;
};

}  // namespace town
