#pragma once
// Contact sheets: pages that show generated pictures side by side, each
// labelled with its resource name, on a checked background so that
// transparency shows. Used to look the art over; not loaded by the game.

#include <string>
#include <vector>

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/image.h"

namespace assetgen {

struct SheetEntry {
    std::string label;
    Image picture;
};

class ContactSheet {
  public:
    // Lays the entries out in rows of `columns` cells of cellWidth x cellHeight
    // pixels (pictures are scaled down to fit), under a title.
    static Image compose(Fonts& fonts, const std::string& title,
                         const std::vector<SheetEntry>& entries, int columns, int cellWidth,
                         int cellHeight);
};

}  // namespace assetgen
