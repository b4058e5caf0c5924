#include "game/parent/xjpj.h"

#include <string>

#include "engine/core/context.h"
#include "game/core/prefs.h"

namespace town::CPNS {

void XJPJ::start() {
    engine::Context& ctx = context();
    const int roomIndex = prefs::getInt(ctx, "RoomIndex");
    ctx.log().error("roomIndex" + std::to_string(roomIndex));
    if (roomIndex == 1) {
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
    ReviewStarter& starter = context().single<ReviewStarter>();
    if (starter.start) starter.start();
    else context().log().info("Review requested: no review flow installed");
}

}  // namespace town::CPNS
