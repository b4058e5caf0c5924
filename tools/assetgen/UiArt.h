#pragma once
// The UI kit: big rounded buttons with a raised rim, a shine and a soft drop
// shadow; panels, frames, glows, speech bubbles, outlined titles and
// backgrounds; and the element buttons and collection-book tabs, made from the
// element table.

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Tables.h"

namespace assetgen {

class UiArt {
  public:
    explicit UiArt(Fonts& fonts) : fonts_(fonts) {}

    Image picture(const UiPicture& p) const;
    // A round element button; the selected one glows gold and is brighter.
    Image elementButton(const ElementInfo& e, int size, bool selected) const;
    Image bookIcon(const ElementInfo& e, int size) const;
    Image bookTab(const std::string& label, const ElementInfo& e, int w, int h,
                  bool selected) const;

  private:
    void button(const Canvas& c, double x, double y, double w, double h, double radius,
                const Colour& fill, const std::string& emoji, double emojiSize) const;

    Fonts& fonts_;
};

}  // namespace assetgen
