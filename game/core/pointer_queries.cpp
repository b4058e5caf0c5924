/*
 * Answers pointer questions alike for mouse and touch, with ispc choosing the source on each call.
 * The click queries and GetNumPos read the input directly, while GetPos scales the position to a
 * reference frame and keeps it in pos. The hit tests work in unscaled screen coordinates, and all
 * go through raycastOn, which overwrites the shared results list, so its contents last only until
 * the next test.
 */
#include "game/core/pointer_queries.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/app_info.h"
#include "engine/ui/graphic_raycaster.h"

namespace town {

namespace {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

const engine::Input& inputOf(engine::Context& context) { return context.single<engine::Input>(); }

bool touchBegan(const engine::Touch& touch) { return touch.phase == engine::TouchPhase::Began; }
bool touchEnded(const engine::Touch& touch) { return touch.phase == engine::TouchPhase::Ended; }

}  // namespace

PointerQueries::PointerQueries(engine::Context& context) : context_(context) {}

bool PointerQueries::ispc() const {
    const auto* info = context_.findSingle<engine::AppInfo>();
    // Without app information the mouse branch is used.
    return !info || info->isDesktop();
}

bool PointerQueries::GetClick() const {
    const auto& input = inputOf(context_);
    if (ispc()) return input.mouseButtonDown(0);
    return input.touchCount() > 0 && touchBegan(input.touch(0));
}

bool PointerQueries::GetClickAlways() const {
    const auto& input = inputOf(context_);
    if (ispc()) return input.mouseButton(0);
    return input.touchCount() > 0;
}

bool PointerQueries::GetClickUp() const {
    const auto& input = inputOf(context_);
    if (ispc()) return input.mouseButtonUp(0);
    return input.touchCount() > 0 && touchEnded(input.touch(0));
}

// This means a second finger touching down, not two quick taps, so it is false on a desktop.
bool PointerQueries::GetDoubleClick() const {
    const auto& input = inputOf(context_);
    if (ispc()) return false;
    return input.touchCount() > 1 && touchBegan(input.touch(1));
}

bool PointerQueries::GetDoubleClickAlways() const {
    if (ispc()) return false;
    return inputOf(context_).touchCount() > 1;
}

bool PointerQueries::GetDoubleClickUp() const {
    const auto& input = inputOf(context_);
    if (ispc()) return false;
    // Either of the first two fingers lifting counts, but only while both touches are still
    // listed.
    return input.touchCount() > 1 && (touchEnded(input.touch(0)) || touchEnded(input.touch(1)));
}

engine::Vec3 PointerQueries::GetNumPos() const {
    const auto& input = inputOf(context_);
    if (ispc()) return input.mousePosition();
    // With no touch the position is zero, which a hit test would take as a real screen point.
    if (input.touchCount() == 0) return {};
    return input.touch(0).position;
}

engine::Vec3 PointerQueries::GetPos() { return ispc() ? GetMousePos() : GetHandPos(); }

engine::Vec3 PointerQueries::GetMousePos() {
    return toReferenceFrame(inputOf(context_).mousePosition());
}

engine::Vec3 PointerQueries::GetHandPos() {
    const auto& input = inputOf(context_);
    // Callers ask only while a touch exists; without one the position is zero.
    return toReferenceFrame(input.touchCount() > 0 ? input.touch(0).position : engine::Vec2{});
}

// Portrait screens narrower than 9:16 are fitted by width, all others by
// height, so the reference frame always spans 1080 x 1920 or more.
engine::Vec3 PointerQueries::toReferenceFrame(engine::Vec2 screen) {
    const auto* info = context_.findSingle<engine::AppInfo>();
    const float w = info ? static_cast<float>(info->screenWidth()) : 0;
    const float h = info ? static_cast<float>(info->screenHeight()) : 0;
    float scale = 1;
    // 0.5625 is 9:16. A 1080 x 2400 screen (0.45) is fitted by width, scale 1, and spans 1080 x
    // 2400; a 1536 x 2048 screen (0.75) is fitted by height, scale 0.9375, and spans 1440 x 1920.
    // An unknown or zero size keeps scale 1.
    if (w > 0 && h > 0) scale = w / h < 0.5625f ? kReferenceWidth / w : kReferenceHeight / h;
    pos = {screen.x * scale, screen.y * scale, 0};
    return pos;
}

// True means that the test ran, not that something was hit, so callers also check whether results
// is empty.
bool PointerQueries::raycastOn(engine::Object& holder, engine::Vec2 position) {
    pointerEventData = engine::PointerEvent{position, position, {}};
    // Cleared before the raycaster is looked up, so a failed test leaves no hits from an earlier
    // one.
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

engine::Object* PointerQueries::GetCanvasTouch(engine::Object& canvas) {
    return GetCanvasTouch(canvas, GetNumPos().xy());
}

engine::Object* PointerQueries::GetCanvasTouch(engine::Object& canvas, engine::Vec2 position) {
    if (!raycastOn(canvas, position) || results.empty()) return nullptr;
    return results.front().gameObject();
}

bool PointerQueries::GetTouch(engine::Object& object, bool getAll) {
    return GetTouch(object, getAll, GetNumPos().xy());
}

bool PointerQueries::GetTouch(engine::Object& object, bool getAll, engine::Vec2 position) {
    // The test covers the object's whole root, so other elements there can come first in the
    // results and cover the object.
    if (!raycastOn(object.root(), position) || results.empty()) return false;
    const std::string& name = object.name();
    // Hits are matched by name, not identity: another object of the same name under this root
    // counts as well.
    auto named = [](const engine::RaycastResult& r, const std::string& wanted) {
        const engine::Object* hit = r.gameObject();
        return hit && hit->name() == wanted;
    };
    // With getAll, a hit anywhere in the list is enough, even behind other elements.
    if (getAll) {
        for (const auto& r : results) {
            if (named(r, name)) return true;
        }
        return false;
    }
    if (named(results.front(), name)) return true;
    // Elements named "miss" are looked through. For the results miss, miss, A, B the first other
    // name decides: asking for A gives true, asking for B gives false.
    if (!named(results.front(), "miss")) return false;
    for (const auto& r : results) {
        if (!named(r, "miss")) return named(r, name);
    }
    // Reached when every result is named "miss".
    return false;
}

bool PointerQueries::GetTouchAnything(engine::Object& object) {
    return GetTouchAnything(object, GetNumPos().xy());
}

bool PointerQueries::GetTouchAnything(engine::Object& object, engine::Vec2 position) {
    return raycastOn(object.root(), position) && !results.empty();
}

}  // namespace town
