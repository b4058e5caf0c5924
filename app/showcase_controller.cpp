/*
 * Connects the scene's buttons to one shared click handler and starts the two looping tweens. Each
 * reference is tested before use, so a scene may leave some unset.
 */
#include "app/showcase_controller.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"

namespace app {

// The scene dump reads components through this method, so a field left out here is missing there.
void ShowcaseController::visitFields(engine::FieldVisitor& v) {
    v.visit("hello", hello);
    v.visit("nihao", nihao);
    v.visit("counter", counter);
    v.visit("sparkles", sparkles);
    v.visit("clickSound", clickSound);
    v.visit("camera", camera);
    v.visit("pulse", pulse);
    v.visit("panDistance", panDistance);
    v.visit("clicks", clicks);
}

void ShowcaseController::start() {
    if (hello) hello->onClick.addListener([this] { clicked("Hello!"); });
    if (nihao) nihao->onClick.addListener([this] { clicked("你好！"); });
    auto& tweens = context().single<engine::TweenManager>();
    if (pulse) {
        tweens.scale(*pulse, 1.12f, 0.6f)
            .ease(engine::Ease::InOutSine)
            .loops(-1, engine::LoopType::Yoyo);
    }
    if (camera) {
        engine::Object& cameraObject = camera->object();
        // Read once, before the tween moves the camera: from x = 0 with panDistance 2, the target
        // is x = 2.
        const float startX = cameraObject.transform().localPosition().x;
        tweens.localMoveX(cameraObject, startX + panDistance, 4.0f)
            .ease(engine::Ease::InOutSine)
            .loops(-1, engine::LoopType::Yoyo);
    }
}

void ShowcaseController::clicked(const std::string& greeting) {
    // Counted before the text is built, so the first click shows 1.
    ++clicks;
    if (counter) counter->text = greeting + "  点击 Clicks: " + std::to_string(clicks);
    if (clickSound) clickSound->play();
    if (sparkles) sparkles->emit(24);
}

}  // namespace app
