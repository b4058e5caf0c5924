/*
 * Implements the shared game state's lookup, its values backed by the preference store, and a few
 * helpers for animation, timing, weather and the map list. The stored values are read afresh on
 * each call, so a write shows at the next read.
 */
#include "game/core/game_manager.h"

#include <algorithm>
#include <memory>

#include "engine/anim/armature.h"
#include "engine/core/context.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/platform/app_info.h"
#include "game/base/prefs.h"
#include "game/core/weather_contorler_base.h"

namespace town {

GameManager::GameManager(engine::Context& context) : PointerQueries(context), context_(context) {}

GameManager& GameManager::Of(engine::Context& context) {
    if (auto* existing = context.findSingle<GameManager>()) return *existing;
    return context.setSingle(std::make_shared<GameManager>(context));
}

GameManager& GameManager::Main() { return Of(engine::Context::current()); }

bool GameManager::ischinese() const {
    const auto* info = context_.findSingle<engine::AppInfo>();
    return info && info->systemLanguageName().find("Chinese") != std::string::npos;
}

int GameManager::mapnumber() const {
    const int stored = prefs::getInt(context_, "mapnumber");
    const int count = std::clamp(stored, 0, MaxMaps);
    // A stored 9 reads as 6 and a stored -2 as 0. The last reported value is remembered, so
    // repeated reads of the same bad count do not fill the log.
    if (count != stored && reportedMapnumber_ != stored) {
        reportedMapnumber_ = stored;
        context_.log().warning("Stored map count " + std::to_string(stored) + " is outside 0 to " +
                               std::to_string(MaxMaps) + ": read as " + std::to_string(count));
    }
    return count;
}

void GameManager::mapnumber(int value) { prefs::setInt(context_, "mapnumber", value); }

bool GameManager::FirstOpenGame() const { return prefs::getInt(context_, "FirstOpenGame") == 0; }

void GameManager::FirstOpenGame(bool value) {
    // The entry is inverted: true is stored as 0 and false as 1.
    prefs::setInt(context_, "FirstOpenGame", value ? 0 : 1);
    prefs::flush(context_);
}

void GameManager::AnimPlay(engine::ComponentRef<engine::Armature>& armature,
                           const std::string& name, int playertime) {
    engine::Armature* old = armature.get();
    if (!old) {
        context_.log().error("AnimPlay " + name + ": the armature is gone");
        return;
    }
    engine::Object& previous = old->object();
    engine::Object& clone = engine::instantiate(previous, previous.parent());
    clone.setName(previous.name());
    // The sibling index is read while the old object is still in place, so this has to come before
    // its destruction.
    clone.setSiblingIndex(previous.siblingIndex());
    previous.destroy();
    armature = clone.getComponent<engine::Armature>();
    gameanim = clone.handle();
    // A copy without an armature leaves the reference empty, and nothing is played.
    if (engine::Armature* fresh = armature.get()) fresh->play(name, playertime);
}

// Both parameters are taken by value, so the coroutine owns them during the wait.
engine::Coroutine GameManager::Wait(float time, Callback action) {
    co_await engine::waitSeconds(time);
    if (action) action();
}

void GameManager::Changeweather(Weather value) {
    if (WeatherContorlerBase* controller = weather.get()) controller->ChangeWeather(value);
}

void GameManager::SetMapFlie() {
    file.clear();
    const int count = mapnumber();
    // Slots count from 1 while the list counts from 0: with a count of 3, file[0] comes from
    // "Map_Number_1" and file[2] from "Map_Number_3".
    for (int i = 1; i <= count; ++i) {
        file.emplace_back(prefs::getString(context_, "Map_Number_" + std::to_string(i)));
    }
}

}  // namespace town
