/*
 * Builds the list of saved maps and carries out its new-map and back presses. awake runs first so
 * that start can read the map count and the saved names from the GameManager; start then picks the
 * frames and gives each one a card. Opening and deleting are handed to SelectButton components
 * added to the cards. A new map is passed to the game scene through the GameManager (mapname,
 * newmap) and through prefs.
 */
#include "game/scenes/select_map.h"

#include <algorithm>
#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/resources/object_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "game/ads/ads_manager.h"
#include "game/ads/interstitial_counters.h"
#include "game/audio/audio_manager.h"
#include "game/base/prefs.h"
#include "game/core/game_manager.h"
#include "game/core/texture_manager.h"
#include "game/scenes/select_button.h"

namespace town {

namespace {

// start hands out frames by comparing the map count with kSlots, so a larger game limit would
// leave the last maps without a frame.
static_assert(SelectMap::kSlots == GameManager::MaxMaps, "one slot per map the game keeps");

void playEffect(const std::string& path) {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(path, 0);
}

void playRandomTapSound(engine::Context& context) {
    playEffect("随机音效/" + std::to_string(context.random().wholeNumber(0, 3)));
}

void backToStart(engine::Context& context) {
    playEffect("按钮音效/返回");
    context.scenes().loadScene("Start");
}

}  // namespace

int& SelectMap::selectIndex() {
    return InterstitialCounters::of(engine::Context::current()).selectIndex;
}

// Searching for a gap matters after deletions: with only "map_2" left, the count plus one would
// give "map_2" again, while the loop finds "map_1" free. With n saved maps it ends after at most n
// + 1 tries.
std::string SelectMap::NewMapName(const GameManager& game) {
    const std::vector<OnFile>& saved = game.file;
    for (int i = 1;; ++i) {
        const std::string name = "map_" + std::to_string(i);
        const bool taken = std::any_of(saved.begin(), saved.end(),
                                       [&](const OnFile& f) { return f.name == name; });
        if (!taken) return name;
    }
}

// A 300x200 frame and a 600x300 thumbnail give ratios 0.5 and 0.67; the larger one makes the
// picture 400x200, so it fills the frame and overhangs sideways. An empty thumbnail gets 1, which
// avoids a division by zero.
float SelectMap::CoverScale(engine::Vec2 frame, engine::Vec2 thumbnail) {
    if (thumbnail.x <= 0 || thumbnail.y <= 0) return 1;
    return std::max(frame.x / thumbnail.x, frame.y / thumbnail.y);
}

void SelectMap::visitFields(engine::FieldVisitor& v) { v.visit("map", map); }

void SelectMap::awake() { GameManager::Of(context()).SetMapFlie(); }

void SelectMap::start() {
    if (AudioManager* audio = AudioManager::Main())
        audio->Play("背景音乐/片头", AudioMode::loop, 0);
    if (engine::Object* back = object().find("back")) {
        if (auto* button = back->getComponent<engine::Button>()) {
            button->onClick.addListener(engine::weakCall(*this, &SelectMap::back));
        }
    } else {
        context().log().error("Map list has no back button: it cannot be left");
    }

    const int count = GameManager::Of(context()).mapnumber();
    map.clear();
    for (int slot = 1; slot <= kSlots; ++slot) {
        engine::Object* frame = object().find("map_" + std::to_string(slot));
        if (!frame) {
            context().log().error("Map list has no frame map_" + std::to_string(slot) +
                                  ": it shows one map fewer");
            continue;
        }
        // With two maps, frame 1 takes the new-map button and frames 2 to 6 go into the list:
        // cards 0 and 1 show the maps, cards 2 to 4 stay empty.
        if (slot == 1 && count < kSlots) {
            placeNewMapButton(*frame);
            continue;
        }
        map.push_back(frame->handle());
    }
    for (int i = 0; i < static_cast<int>(map.size()); ++i) {
        engine::Object* card =
            engine::instantiateTemplate(context(), "Prefab/SelectMap/map", map[i].get());
        if (card) showMap(*card, i);
    }
}

void SelectMap::placeNewMapButton(engine::Object& frame) {
    engine::Object* made =
        engine::instantiateTemplate(context(), "Prefab/SelectMap/newmap", &frame);
    auto* button = made ? made->getComponentInChildren<engine::Button>(true) : nullptr;
    if (!button) return;
    button->onClick.addListener(engine::weakCall(*this, &SelectMap::newMap));
}

// Relies on the child order of the card template: picture frame then delete button, and inside the
// frame thumbnail then open button. The index counts maps from 0 and is checked against both the
// map count and the saved list before saved[index] is read.
void SelectMap::showMap(engine::Object& card, int index) {
    engine::Object* frame = card.child(0);
    engine::Object* remove = card.child(1);
    const GameManager& game = GameManager::Of(context());
    const std::vector<OnFile>& saved = game.file;
    const bool shown = index < game.mapnumber() && index < static_cast<int>(saved.size());
    if (!shown) {
        if (remove) remove->setActive(false);
        return;
    }
    engine::Object* thumbnail = frame ? frame->child(0) : nullptr;
    engine::Object* open = frame ? frame->child(1) : nullptr;
    auto* picture = thumbnail ? thumbnail->getComponent<engine::RawImage>() : nullptr;
    if (!picture || !open || !remove) {
        context().log().error("Map card " + card.path() +
                              " lacks its thumbnail, open or delete button: it stays empty");
        return;
    }
    const std::string& name = saved[index].name;
    picture->texture = TextureManager::Main().ReadTexture(name);
    // The native size must be set before the scale is computed, because CoverScale reads the
    // thumbnail's rectangle.
    picture->setNativeSize();
    const float g = CoverScale(frame->transform().rectSize(), thumbnail->transform().rectSize());
    thumbnail->transform().setLocalScale({g, g, 1});
    picture->setNativeSize();
    open->addComponent<SelectButton>().SetButton(name);
    // Deletion counts slots from 1, so the card at index 0 deletes slot 1.
    remove->addComponent<SelectButton>().SetDeleteMap(index + 1);
}

// Reached from the button that start places while a slot is free, so the new count is at most
// kSlots. With three maps the count becomes 4 and the name is stored under "Map_Number_4".
void SelectMap::newMap() {
    playRandomTapSound(context());
    GameManager& game = GameManager::Of(context());
    const int count = game.mapnumber() + 1;
    game.mapnumber(count);
    game.mapname = NewMapName(game);
    prefs::setString(context(), "Map_Number_" + std::to_string(count), game.mapname);
    // On disk before the game screen writes the new map's thumbnail.
    prefs::flush(context());
    game.newmap = true;
    context().scenes().loadScene("Game");
}

void SelectMap::back() {
    engine::Context& ctx = context();
    int& counter = InterstitialCounters::of(ctx).selectIndex;
    if (InterstitialCounters::step(ctx, counter, "selectIndex") != 3) {
        backToStart(ctx);
        return;
    }
    // The callback captures the context and not this object, so it does not depend on the list
    // still existing when it runs.
    AdsManager::Main().ShowInterstitial([&ctx] { backToStart(ctx); });
    InterstitialCounters::reset(counter);
}

}  // namespace town
