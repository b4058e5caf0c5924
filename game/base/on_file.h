#pragma once
// OnFile: one saved map in the game state's list `file` — its name, read
// from its slot entry, and a list of cells that nothing fills (cells are
// read from the preference store by the grid).

#include <string>
#include <vector>

#include "game/base/arch_date.h"

namespace town {

struct OnFile {
    std::string name;
    std::vector<ArchDate> archs;

    explicit OnFile(std::string name);
};

}  // namespace town
