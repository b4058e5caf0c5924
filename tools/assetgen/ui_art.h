#pragma once
// The UI kit: big rounded buttons with a raised rim, a shine and a soft drop
// shadow; panels, frames, glows, speech bubbles, outlined titles and
// backgrounds; and the element buttons and collection-book tabs, made from the
// element table.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/tables.h"

namespace assetgen {

class UiArt {
  public:
    explicit UiArt(Fonts& fonts) : fonts_(fonts) {}

    // The picture of a ui.json entry, drawn by its type's painter.
    Image picture(const UiPicture& entry) const;
    // A round element button; the selected one glows gold and is brighter.
    Image elementButton(const ElementInfo& e, int size, bool selected) const;
    Image bookIcon(const ElementInfo& e, int size) const;
    Image bookTab(const std::string& label, const ElementInfo& e, int w, int h,
                  bool selected) const;

  private:
    Fonts& fonts_;
};

}  // namespace assetgen
