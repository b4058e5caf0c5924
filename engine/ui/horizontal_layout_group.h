#pragma once
// A layout group that lines its children up from the left (see LayoutGroup).

#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
  public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
