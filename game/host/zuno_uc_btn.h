#pragma once
// ZunoUCBtn: on a UI button, opens the host's user centre when clicked.

#include "engine/core/component.h"

namespace town {

class ZunoUCBtn : public engine::Behaviour {
    ENGINE_COMPONENT(ZunoUCBtn)
  public:
    void start() override;
};

}  // namespace town
