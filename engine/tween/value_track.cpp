/*
 * fmod leaves a signed turn of less than 360 degrees, which one correction then shortens.
 */
#include "engine/tween/value_track.h"

#include <cmath>

namespace engine {

float shortestTurn(const float& from, const float& to) {
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn <= -180.0f) turn += 360.0f;
    return turn;
}

}  // namespace engine
