#pragma once
// The one seeded random generator of the process. Every random draw of the
// engine and the game goes through it, so a headless run is reproducible for
// a given seed.

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t seed) { engine_.seed(seed); }

    // A whole number from a to b, both ends included.
    int wholeNumber(int a, int b);
    // A float uniformly from a to b, both ends included.
    float uniform(float a, float b);
    // A float from 0 to 1.
    float value() { return uniform(0.0f, 1.0f); }

  private:
    std::mt19937 engine_;
};

}  // namespace engine
