/*
 * Gives the nine anchors their field names and converts an anchor to fractions of a box.
 */
#include "engine/ui/text_anchor.h"

namespace engine {

const EnumInfo& EnumNames<TextAnchor>::info() {
    static const EnumInfo names{{{"upperLeft", 0},
                                 {"upperCenter", 1},
                                 {"upperRight", 2},
                                 {"middleLeft", 3},
                                 {"middleCenter", 4},
                                 {"middleRight", 5},
                                 {"lowerLeft", 6},
                                 {"lowerCenter", 7},
                                 {"lowerRight", 8}}};
    return names;
}

Vec2 anchorFraction(TextAnchor anchor) {
    // Relies on the enumerators running row by row from the top, three to a row: MiddleRight is 5,
    // so column 2 and row 1 give (1, 0.5).
    const int index = static_cast<int>(anchor);
    const int column = index % 3;
    const int row = index / 3;
    return {column * 0.5f, 1.0f - row * 0.5f};
}

}  // namespace engine
