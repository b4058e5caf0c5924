#pragma once
// ParentsButton: the parents' button of the start screen. A click opens the
// parental gate; the right answer opens the parents' page.

#include "engine/core/component.h"

namespace town::CPNS {

class ParentsButton : public engine::Behaviour {
    ENGINE_COMPONENT(ParentsButton)
  public:
    void start() override;
    void Open();
};

}  // namespace town::CPNS
