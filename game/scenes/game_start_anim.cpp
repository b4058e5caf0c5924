/*
 * Plays the intro as a chain in which each animation's completion event starts the next. run()
 * prepares the scene, waits, and starts UAC_mirelqiu; its end shows UAC_mireltu, whose end shows
 * UAC_zunoword, whose end loads the "Start" scene. UAC_qiu stands beside this chain: its
 * completion only hides it.
 */
#include "game/scenes/game_start_anim.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "game/base/prefs.h"

namespace town {

namespace {

void setActive(const engine::ComponentRef<engine::Armature>& armature, bool active) {
    if (engine::Object* object = armature.targetObject()) object->setActive(active);
}

// Activated first, so that the animation starts on an object that is already switched on.
void showAndPlay(const engine::ComponentRef<engine::Armature>& armature, const char* name) {
    setActive(armature, true);
    if (engine::Armature* a = armature.get()) a->play(name, 1);
}

// Looks through every root and stops at the first listener found.
bool sceneHasAudioListener(engine::Context& context) {
    for (engine::Object* root : context.scenes().roots()) {
        if (root->getComponentInChildren<engine::AudioListener>(true)) return true;
    }
    return false;
}

}  // namespace

void GameStartAnim::visitFields(engine::FieldVisitor& v) {
    v.visit("UAC_mirelqiu", UAC_mirelqiu);
    v.visit("UAC_qiu", UAC_qiu);
    v.visit("UAC_mireltu", UAC_mireltu);
    v.visit("UAC_zunoword", UAC_zunoword);
}

void GameStartAnim::start() { startCoroutine(run()); }

engine::Coroutine GameStartAnim::run() {
    countLaunch();
    ensureAudioListener();
    setActive(UAC_qiu, false);
    setActive(UAC_mireltu, false);
    setActive(UAC_zunoword, false);
    // Attached before the first play, so no completion can be missed.
    listenForCompletion();
    co_await engine::waitSeconds(kFirstDelay);
    showAndPlay(UAC_mirelqiu, "hd_1");
    // Enabled together with the first animation, after the delay, so picture and sound begin at
    // the same moment.
    if (auto* sound = object().getComponent<engine::AudioSource>()) sound->setEnabled(true);
}

void GameStartAnim::countLaunch() {
    engine::Context& ctx = context();
    prefs::countUp(ctx, "PlayGame");
    // Only 1 is set back to 0. The 2 that XJPJ stores after its request stays, so a new launch
    // does not bring that request back.
    if (prefs::getInt(ctx, "RoomIndex") == 1) prefs::setInt(ctx, "RoomIndex", 0);
}

void GameStartAnim::ensureAudioListener() {
    if (!sceneHasAudioListener(context())) object().addComponent<engine::AudioListener>();
}

void GameStartAnim::listenForCompletion() {
    // The action goes through weakCall because the armature holds the listener and may outlive
    // this component. An armature that is not set is skipped.
    auto onComplete = [this](const engine::ComponentRef<engine::Armature>& armature, auto action) {
        if (engine::Armature* a = armature.get())
            a->addEventListener(
                engine::Armature::kCompleteEvent,
                [call = engine::weakCall(*this, action)](const engine::ArmatureEvent&) { call(); });
    };
    onComplete(UAC_mirelqiu, [](GameStartAnim& intro) {
        setActive(intro.UAC_mirelqiu, false);
        showAndPlay(intro.UAC_mireltu, "hd");
    });
    onComplete(UAC_qiu, [](GameStartAnim& intro) { setActive(intro.UAC_qiu, false); });
    onComplete(UAC_mireltu, [](GameStartAnim& intro) {
        setActive(intro.UAC_mireltu, false);
        showAndPlay(intro.UAC_zunoword, "hd");
    });
    onComplete(UAC_zunoword, [](GameStartAnim& intro) {
        setActive(intro.UAC_zunoword, false);
        intro.object().setActive(false);
        // Invoked before the scene change is requested, so its listeners run first.
        intro.animFinished.invoke();
        intro.context().scenes().loadScene("Start");
    });
}

// Starts UAC_qiu after its own delay, without advancing the main chain.
engine::Coroutine GameStartAnim::PlayMireltu() {
    co_await engine::waitSeconds(kBallDelay);
    showAndPlay(UAC_qiu, "hd");
}

}  // namespace town
