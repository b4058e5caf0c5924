/*
 * Both draws advance the shared engine_, so adding or reordering calls changes every later result.
 */
#include "engine/core/random.h"

#include <utility>

namespace engine {

int Random::wholeNumber(int a, int b) {
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(engine_);
}

float Random::uniform(float a, float b) {
    if (a > b) std::swap(a, b);
    // Draw on a grid that includes both ends.
    constexpr std::uint32_t kSteps = 1u << 24;
    // A float holds whole numbers up to 1 << 24 exactly.
    const std::uint32_t step = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(engine_);
    return a + (b - a) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

}  // namespace engine
