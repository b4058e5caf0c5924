#pragma once
// The recipe table: what an element tool turns a building kind into.

#include <optional>
#include <vector>

#include "game/base/catalogue.h"

namespace town {

// One recipe: the kind before the tap, the tool applied, the kind afterwards.
struct 合成列表 {
    建筑 jianzhu;
    元素 yuansu;
    建筑 hechengjieguo;
};

// The 48 rows in table order. Built afresh by every process (nothing is stored).
std::vector<合成列表> MakeRecipeTable();

// Recipe lookup: the first row whose tool and kind match gives the new kind.
std::optional<建筑> FindRecipe(const std::vector<合成列表>& list, 建筑 kind, 元素 tool);

// Reverse lookup: the first row that produces the kind, or none.
const 合成列表* FindMaking(const std::vector<合成列表>& list, 建筑 kind);

}  // namespace town
