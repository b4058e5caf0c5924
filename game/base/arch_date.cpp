/*
 * Builds a map cell record from its coordinates and building kind.
 */
#include "game/base/arch_date.h"

namespace town {

ArchDate::ArchDate(std::int32_t x_, std::int32_t y_, 建筑 arch_) : x(x_), y(y_), arch(arch_) {}

}  // namespace town
