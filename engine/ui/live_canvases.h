#pragma once
// The live canvases: the enabled canvases and layout groups of a context,
// so that the per-frame layout visits them directly instead of searching the
// whole scene for them twice a frame. They add and remove themselves as they
// are enabled and disabled.

#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Canvas;
class LayoutGroup;

class LiveCanvases {
  public:
    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    void add(LayoutGroup& group);
    void remove(LayoutGroup& group);

    // Live canvases, in enabling order.
    std::vector<Canvas*> canvases() const;
    // Live layout groups, parents before the groups inside them.
    std::vector<LayoutGroup*> layoutGroups() const;

  private:
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<LayoutGroup>> groups_;
};

}  // namespace engine
