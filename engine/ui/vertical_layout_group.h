#pragma once
// A layout group that stacks its children from the top down (see LayoutGroup).

#include "engine/ui/layout_group.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
  public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
