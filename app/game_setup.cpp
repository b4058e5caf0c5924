/*
 * Sets up the game on an engine context by calling the install function of each game module, one
 * after another. The array fixes the order, so a new module goes in at the place its layer calls
 * for.
 */
#include "app/game_setup.h"

#include "engine/core/context.h"
#include "game/ads/install.h"
#include "game/audio/install.h"
#include "game/book/install.h"
#include "game/core/install.h"
#include "game/host/install.h"
#include "game/life/install.h"
#include "game/map/install.h"
#include "game/parent/install.h"
#include "game/photo/install.h"
#include "game/scenes/install.h"
#include "game/screen/install.h"
#include "game/tiles/install.h"
#include "game/tutorial/install.h"
#include "game/undo/install.h"

namespace app {

namespace {

// The game modules in layer order (docs/architecture.md); each registers its
// behaviours and hooks once.
constexpr void (*kGameModules[])(engine::Context&) = {
    town::core::install,   town::host::install,     town::audio::install,  town::ads::install,
    town::parent::install, town::photo::install,    town::map::install,    town::life::install,
    town::tiles::install,  town::undo::install,     town::screen::install, town::scenes::install,
    town::book::install,   town::tutorial::install,
};

}  // namespace

// Meant for one call per context: a second call would run every install on it again.
void setUpGame(engine::Context& context) {
    for (auto install : kGameModules) install(context);
}

}  // namespace app
