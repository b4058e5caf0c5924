#include "app/game_setup.h"

#include "engine/core/context.h"
#include "game/ads/register.h"
#include "game/audio/register.h"
#include "game/book/register.h"
#include "game/core/register.h"
#include "game/host/install.h"
#include "game/life/register.h"
#include "game/map/register.h"
#include "game/parent/register.h"
#include "game/photo/register.h"
#include "game/scenes/register.h"
#include "game/screen/register.h"
#include "game/tiles/register.h"
#include "game/tutorial/register.h"

namespace app {

void setUpGame(engine::Context& context) {
    engine::ComponentRegistry& registry = context.registry();
    town::registerCoreComponents(registry);
    town::registerAudioComponents(registry);
    town::registerMapComponents(registry);
    town::registerScreenComponents(registry);
    town::registerScenesComponents(registry);
    town::registerAdsComponents(registry);
    town::registerBookComponents(registry);
    town::registerParentComponents(registry);
    town::registerTutorialComponents(registry);
    town::registerPhotoComponents(registry);
    town::installHost(context);
    town::installScenes(context);
    town::installTiles(context);
    town::installLife(context);
}

}  // namespace app
