/*
 * Compares two stored counters with fixed values once, in start(), and starts the review routine
 * on a match. The checks are independent, so one start can make both requests.
 */
#include "game/parent/xjpj.h"

#include <string>

#include "engine/core/context.h"
#include "game/ads/in_app_review.h"
#include "game/base/prefs.h"

namespace town::CPNS {

void XJPJ::start() {
    engine::Context& ctx = context();
    const int roomIndex = prefs::getInt(ctx, "RoomIndex");
    ctx.log().error("roomIndex" + std::to_string(roomIndex));
    if (roomIndex == 1) {
        // Moved on before the request, so the next start no longer finds 1.
        prefs::setInt(ctx, "RoomIndex", 2);
        requestReview();
    }
    const int playGame = prefs::getInt(ctx, "PlayGame");
    ctx.log().error("PlayGame" + std::to_string(playGame));
    if (playGame == 3) {
        prefs::setInt(ctx, "PlayGame", 4);
        requestReview();
    }
}

void XJPJ::requestReview() {
    InAppReview& review = InAppReview::Instance();
    review.startCoroutine(review.Review_IEnu());
}

}  // namespace town::CPNS
