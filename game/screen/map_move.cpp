/*
 * Moves and zooms the map camera from the pointer state GameManager reports. Each frame the steps
 * run in a fixed order, pinch first, then press, release and pan, and an earlier step can end the
 * frame. A press stores an anchor, the pointer and camera positions in lastclickpos and
 * lastmappos, from which pan works out the new position; the end of a pinch stores it anew. No pan
 * runs unless mapmove is set.
 */
#include "game/screen/map_move.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_geometry.h"
#include "game/core/game_manager.h"

namespace town {

namespace {

bool firstOrLastFrame(const engine::Touch& touch) {
    return touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Ended;
}

bool lastFrame(const engine::Touch& touch) { return touch.phase == engine::TouchPhase::Ended; }

const engine::Input& inputOf(engine::Context& context) { return context.single<engine::Input>(); }

}  // namespace

void MapMove::visitFields(engine::FieldVisitor& visitor) {
    visitor.visit("canvas", canvas);
    visitor.visit("camera", camera);
    visitor.visit("lastclickpos", lastclickpos);
    visitor.visit("lastmappos", lastmappos);
    visitor.visit("nextpos", nextpos);
    visitor.visit("v", v);
    visitor.visit("lastLeftHandPos", lastLeftHandPos);
    visitor.visit("lastRightHandPos", lastRightHandPos);
    visitor.visit("handDistancke", handDistancke);
    visitor.visit("lastHandDistance", lastHandDistance);
    visitor.visit("pos", pos);
    visitor.visit("mapmove", mapmove);
}

void MapMove::start() {
    camera = object().getComponent<engine::Camera>();
    if (canvas) return;
    // A scene file cannot point from the camera to another root: without a
    // canvas set, the scene's first screen-space root canvas (the UI) is taken.
    for (engine::Object* root : context().scenes().roots()) {
        auto* ui = root->getComponent<engine::Canvas>();
        if (ui && ui->isScreenSpace()) {
            canvas = ui;
            return;
        }
    }
}

void MapMove::update() {
    engine::Camera* lens = camera.get();
    if (!lens) return;
    GameManager& game = GameManager::Of(context());
    if (game.GetDoubleClick()) beginPinch();
    if (game.GetDoubleClickUp()) endPinch(*lens);
    if (!pinch(*lens)) return;
    if (game.GetClick() && !press(*lens)) return;
    // Clearing the flag ahead of the pan keeps the release frame from moving the camera.
    if (game.GetClickUp()) {
        mapmove = false;
        game.canchange = true;
    }
    if (!mapmove) return;
    if (!game.ispc()) {
        // Nothing to follow without a finger (a touch the system cancelled).
        const engine::Input& input = inputOf(context());
        if (input.touchCount() == 0 || firstOrLastFrame(input.touch(0))) return;
    }
    pan(*lens);
}

void MapMove::beginPinch() {
    const engine::Input& input = inputOf(context());
    lastLeftHandPos = input.touch(0).position;
    lastRightHandPos = input.touch(1).position;
    lastHandDistance = engine::Vec2::distance(lastLeftHandPos, lastRightHandPos);
}

void MapMove::endPinch(engine::Camera& lens) {
    const engine::Input& input = inputOf(context());
    const engine::Touch& first = input.touch(0);
    const engine::Touch& second = input.touch(1);
    // The pan stops here only when both fingers lift in the same frame; with one left, mapmove
    // keeps its value.
    if (lastFrame(first) && lastFrame(second)) {
        mapmove = false;
        GameManager::Of(context()).canchange = true;
    }
    // The pan goes on from the finger that stays, without a jump.
    lastclickpos = lastFrame(first) ? second.position : first.position;
    lastmappos = lens.transform().position();
}

bool MapMove::pinch(engine::Camera& lens) {
    if (!GameManager::Of(context()).GetDoubleClickAlways()) return true;
    const engine::Input& input = inputOf(context());
    const engine::Touch& first = input.touch(0);
    const engine::Touch& second = input.touch(1);
    if (firstOrLastFrame(first) || firstOrLastFrame(second)) return true;
    const float d = engine::Vec2::distance(first.position, second.position);
    handDistancke = d;
    const float s = lens.orthographicSize;
    // The limits are tested before the step, so one step may pass them. At size 5, fingers going
    // from 200 to 250 pixels apart give 5 + 50 / -100 = 4.5; at 2.1 the same spread gives 1.6, and
    // then only closing changes the size.
    if ((d < lastHandDistance && s < kMaxSize) || (d > lastHandDistance && s > kMinSize)) {
        lens.orthographicSize = s + (d - lastHandDistance) / -kPinchPixelsPerUnit;
    }
    lastLeftHandPos = first.position;
    lastRightHandPos = second.position;
    lastHandDistance = d;
    return false;  // a pinch frame never pans
}

bool MapMove::press(engine::Camera& lens) {
    GameManager& game = GameManager::Of(context());
    const engine::Vec3 pointer = game.GetNumPos();
    engine::Canvas* ui = canvas.get();
    // With no canvas, or no local point for the pointer, the band test is skipped and the press
    // starts a pan.
    if (auto local =
            ui ? engine::screenPointToLocalPoint(ui->object(), pointer.xy()) : std::nullopt) {
        pos = *local;
        if (pos.y < kLowerBand) return false;
    }
    mapmove = true;
    lastclickpos = pointer;
    lastmappos = lens.transform().position();
    return true;
}

void MapMove::pan(engine::Camera& lens) {
    GameManager& game = GameManager::Of(context());
    const engine::Vec3 p = game.GetNumPos();
    // Measured from the anchor, not from the previous frame, so rounding does not build up. A
    // pointer going from x 500 to 608 gives (500 - 608) / 108 = -1: the camera goes one unit left
    // and the map follows the finger right.
    nextpos = lastmappos + (lastclickpos - p) / kPixelsPerUnit;
    const engine::Vec3 at = lens.transform().position();
    v = nextpos - at;
    // Cleared but not set again here, so a drag that returns to its starting point still counts as
    // one.
    if (engine::Vec3::distance(p, lastclickpos) > kDragPixels) game.canchange = false;

    // A step is refused only when it would carry the view further out.
    const float s = lens.orthographicSize;
    // Each axis is tested alone, so a blocked one still lets the other slide. At x 21 with size 5
    // the edge is 26, past 25: a step right becomes 0, a step left passes.
    if (at.x - s < -kBoundX && v.x < 0) v.x = 0;
    if (at.x + s > kBoundX && v.x > 0) v.x = 0;
    if (at.y - s < -kBoundY && v.y < 0) v.y = 0;
    if (at.y + s > kBoundY && v.y > 0) v.y = 0;
    lens.transform().setPosition(at + v);
}

}  // namespace town
