#include "game/core/get_player_out.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/core/texture_manager.h"

namespace town {

namespace {

struct GetPlayerOutSlot {
    engine::Handle<GetPlayerOut> main;
};

}  // namespace

GetPlayerOut* GetPlayerOut::Main() {
    return engine::Context::current().single<GetPlayerOutSlot>().main.get();
}

void GetPlayerOut::awake() {
    context().single<GetPlayerOutSlot>().main = engine::Handle<GetPlayerOut>(this);
    // Taken now as well as on start: a new map's grid asks for a capture in
    // its own start step, which may come first.
    camera = object().getComponent<engine::Camera>();
}

void GetPlayerOut::start() { camera = object().getComponent<engine::Camera>(); }

void GetPlayerOut::update() {
    if (GameManager::Of(context()).ispc()) return;
    const auto& input = context().single<engine::Input>();
    if (input.key(engine::Key::Escape) || input.key(engine::Key::Home) ||
        input.key(engine::Key::Menu)) {
        PrintCamera();
    }
}

// A paused app may be ended without another word: the thumbnail is on disk
// before the pause returns.
void GetPlayerOut::onApplicationPause(bool paused) {
    if (!paused) return;
    PrintCamera();
    TextureManager::Main().waitUntilWritten();
}

void GetPlayerOut::PrintCamera() {
    engine::Camera* lens = camera.get();
    if (!lens) {
        context().log().error("GetPlayerOut on " + object().name() +
                              " has no camera: no thumbnail is taken");
        return;
    }
    TextureManager::Main().PrintCamera(*lens, GameManager::Of(context()).mapname);
}

void GetPlayerOut::visitFields(engine::FieldVisitor& v) { v.visit("camera", camera); }

}  // namespace town
