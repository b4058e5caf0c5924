#pragma once
// ArchDate: one cell of a saved map (x, y and its building kind), a plain
// value record.

#include <cstdint>

#include "game/base/catalogue.h"

namespace town {

struct ArchDate {
    std::int32_t x = 0;
    std::int32_t y = 0;
    建筑 arch = 建筑::空地;

    ArchDate(std::int32_t x, std::int32_t y, 建筑 arch);
};

}  // namespace town
