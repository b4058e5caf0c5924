#include "game/core/game_manager.h"

#include <algorithm>
#include <memory>

#include "engine/anim/armature.h"
#include "engine/core/context.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/app_info.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/base/prefs.h"
#include "game/core/weather_contorler_base.h"

namespace town {

namespace {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

const engine::Input& inputOf(engine::Context& context) { return context.single<engine::Input>(); }

bool touchBegan(const engine::Touch& touch) { return touch.phase == engine::TouchPhase::Began; }
bool touchEnded(const engine::Touch& touch) { return touch.phase == engine::TouchPhase::Ended; }

}  // namespace

GameManager::GameManager(engine::Context& context) : context_(context) {}

GameManager& GameManager::Main() {
    auto& context = engine::Context::current();
    if (auto* existing = context.findSingle<GameManager>()) return *existing;
    return context.setSingle(std::make_shared<GameManager>(context));
}

bool GameManager::ischinese() const {
    const auto* info = context_.findSingle<engine::AppInfo>();
    return info && info->systemLanguageName().find("Chinese") != std::string::npos;
}

bool GameManager::ispc() const {
    const auto* info = context_.findSingle<engine::AppInfo>();
    return !info || info->isDesktop();
}

int GameManager::mapnumber() const {
    const int stored = prefs::getInt(context_, "mapnumber");
    const int count = std::clamp(stored, 0, MaxMaps);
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
    prefs::setInt(context_, "FirstOpenGame", value ? 0 : 1);
    prefs::flush(context_);
}

bool GameManager::GetClick() const {
    const auto& input = inputOf(context_);
    if (ispc()) return input.mouseButtonDown(0);
    return input.touchCount() > 0 && touchBegan(input.touch(0));
}

bool GameManager::GetClickAlways() const {
    const auto& input = inputOf(context_);
    if (ispc()) return input.mouseButton(0);
    return input.touchCount() > 0;
}

bool GameManager::GetClickUp() const {
    const auto& input = inputOf(context_);
    if (ispc()) return input.mouseButtonUp(0);
    return input.touchCount() > 0 && touchEnded(input.touch(0));
}

bool GameManager::GetDoubleClick() const {
    const auto& input = inputOf(context_);
    if (ispc()) return false;
    return input.touchCount() > 1 && touchBegan(input.touch(1));
}

bool GameManager::GetDoubleClickAlways() const {
    if (ispc()) return false;
    return inputOf(context_).touchCount() > 1;
}

bool GameManager::GetDoubleClickUp() const {
    const auto& input = inputOf(context_);
    if (ispc()) return false;
    return input.touchCount() > 1 && (touchEnded(input.touch(0)) || touchEnded(input.touch(1)));
}

engine::Vec3 GameManager::GetNumPos() const {
    const auto& input = inputOf(context_);
    if (ispc()) return input.mousePosition();
    if (input.touchCount() == 0) return {};
    return input.touch(0).position;
}

engine::Vec3 GameManager::GetPos() { return ispc() ? GetMousePos() : GetHandPos(); }

engine::Vec3 GameManager::GetMousePos() {
    return toReferenceFrame(inputOf(context_).mousePosition());
}

engine::Vec3 GameManager::GetHandPos() {
    const auto& input = inputOf(context_);
    // Callers ask only while a touch exists; without one the position is zero.
    return toReferenceFrame(input.touchCount() > 0 ? input.touch(0).position : engine::Vec2{});
}

// Portrait screens narrower than 9:16 are fitted by width, all others by
// height, so the reference frame always spans 1080 x 1920 or more.
engine::Vec3 GameManager::toReferenceFrame(engine::Vec2 screen) {
    const auto* info = context_.findSingle<engine::AppInfo>();
    const float w = info ? static_cast<float>(info->screenWidth()) : 0;
    const float h = info ? static_cast<float>(info->screenHeight()) : 0;
    float scale = 1;
    if (w > 0 && h > 0) scale = w / h < 0.5625f ? kReferenceWidth / w : kReferenceHeight / h;
    pos = {screen.x * scale, screen.y * scale, 0};
    return pos;
}

bool GameManager::raycastOn(engine::Object& holder, engine::Vec2 position) {
    pointerEventData = engine::PointerEvent{position, position, {}};
    results.clear();
    engine::GraphicRaycaster* raycaster = holder.getComponent<engine::GraphicRaycaster>();
    gr = engine::Handle<engine::GraphicRaycaster>(raycaster);
    if (!raycaster) {
        context_.log().error("UI hit test on " + holder.name() + ": it has no raycaster");
        return false;
    }
    raycaster->raycast(position, results);
    return true;
}

engine::Object* GameManager::GetCanvasTouch(engine::Object& canvas) {
    return GetCanvasTouch(canvas, GetNumPos().xy());
}

engine::Object* GameManager::GetCanvasTouch(engine::Object& canvas, engine::Vec2 position) {
    if (!raycastOn(canvas, position) || results.empty()) return nullptr;
    return results.front().gameObject();
}

bool GameManager::GetTouch(engine::Object& object, bool getAll) {
    return GetTouch(object, getAll, GetNumPos().xy());
}

bool GameManager::GetTouch(engine::Object& object, bool getAll, engine::Vec2 position) {
    if (!raycastOn(object.root(), position) || results.empty()) return false;
    const std::string& name = object.name();
    auto named = [](const engine::RaycastResult& r, const std::string& wanted) {
        const engine::Object* hit = r.gameObject();
        return hit && hit->name() == wanted;
    };
    if (getAll) {
        for (const auto& r : results) {
            if (named(r, name)) return true;
        }
        return false;
    }
    if (named(results.front(), name)) return true;
    if (!named(results.front(), "miss")) return false;
    for (const auto& r : results) {
        if (!named(r, "miss")) return named(r, name);
    }
    return false;
}

bool GameManager::GetTouchAnything(engine::Object& object) {
    return GetTouchAnything(object, GetNumPos().xy());
}

bool GameManager::GetTouchAnything(engine::Object& object, engine::Vec2 position) {
    return raycastOn(object.root(), position) && !results.empty();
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
    clone.setSiblingIndex(previous.siblingIndex());
    previous.destroy();
    armature = clone.getComponent<engine::Armature>();
    gameanim = clone.handle();
    if (engine::Armature* fresh = armature.get()) fresh->play(name, playertime);
}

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
    for (int i = 1; i <= count; ++i) {
        file.emplace_back(prefs::getString(context_, "Map_Number_" + std::to_string(i)));
    }
}

}  // namespace town
