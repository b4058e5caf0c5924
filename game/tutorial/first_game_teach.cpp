/*
 * Runs the tutorial as a list of closures, one a step, with index naming the current one. start
 * calls Teach when the stored flag is 0, and Teach fills clips and actions before step 0 runs. A
 * step plays its line and arranges its own follow-up, by a timer in nextAfter or a tap in
 * nextOnTap; both lead to Next, which runs the next closure or calls finish. running_ tells
 * onDestroy whether the music and the camera still have to be put back.
 */
#include "game/tutorial/first_game_teach.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "game/audio/audio_manager.h"
#include "game/base/prefs.h"
#include "game/core/game_manager.h"
#include "game/core/unit_manager.h"

namespace town {

namespace {

constexpr const char* kTeachKey = "Teach";
constexpr const char* kRoomIndexKey = "RoomIndex";

// Compares the roots only, by exact name; the first match wins.
engine::Object* sceneRoot(engine::Context& context, const std::string& name) {
    for (engine::Object* root : context.scenes().roots())
        if (root->name() == name) return root;
    return nullptr;
}

}  // namespace

void FirstGameTeach::visitFields(engine::FieldVisitor& v) {
    v.visit("UiCanvas", UiCanvas);
    v.visit("Map", Map);
    v.visit("index", index);
    v.visit("lastopen", lastopen);
    v.visit("movemap", movemap);
}

void FirstGameTeach::start() {
    engine::Context& ctx = context();
    prefs::countUp(ctx, kRoomIndexKey);
    if (prefs::getInt(ctx, kTeachKey) == 0) Teach();
}

void FirstGameTeach::findSceneReferences() {
    engine::Context& ctx = context();
    // References the scene has set are kept; just the empty ones are looked up.
    if (!UiCanvas) {
        if (engine::Object* found = sceneRoot(ctx, "Canvas")) UiCanvas = found->handle();
    }
    if (!Map) {
        if (engine::Object* found = sceneRoot(ctx, "Map")) Map = found->handle();
    }
    if (!movemap) {
        for (engine::Object* root : ctx.scenes().roots()) {
            if (MapMove* control = root->getComponentInChildren<MapMove>(true)) {
                movemap = control;
                break;
            }
        }
    }
    if (!UiCanvas || !Map)
        ctx.log().error("FirstGameTeach finds no UI canvas or map: its taps reach nothing");
}

void FirstGameTeach::Teach() {
    findSceneReferences();
    running_ = true;
    // Without a MapMove the tutorial runs all the same and the camera is left as it is.
    if (MapMove* control = movemap.get()) control->setEnabled(false);
    loadLines();
    buildSteps();
    // Set before the step runs, since nextOnTap copies index to tell its own step from later ones.
    index = 0;
    actions[0]();
}

void FirstGameTeach::loadLines() {
    const std::string folder = GameManager::Of(context()).ischinese() ? "Audio/cn/" : "Audio/en/";
    auto* resources = context().findSingle<engine::Resources>();
    clips.clear();
    // Line n is stored at position n, and a null takes its place when there are no Resources, so
    // the steps can use clips[0] to clips[8] without a range check.
    for (int line = 0; line < kLineCount; ++line)
        clips.push_back(resources ? resources->clip(folder + std::to_string(line)) : nullptr);
}

void FirstGameTeach::buildSteps() {
    // Step n plays line n, so index also names the line in play, which onDestroy relies on. Steps
    // reached by a tap first stop the line before theirs, because the tap can come while it still
    // plays; steps reached by a timer have waited for its length already.
    actions.clear();
    actions.push_back([this] {
        if (AudioManager* audio = AudioManager::Main()) audio->Bgm(kTutorialMusic);
        play(0);
        show("wait");
        nextAfter(0);
    });
    actions.push_back([this] {
        play(1);
        nextAfter(1);
    });
    actions.push_back([this] {
        play(2);
        show("one");
        nextOnTap("one", &FirstGameTeach::UiCanvas);
    });
    actions.push_back([this] {
        stop(2);
        play(3);
        show("two");
        nextOnTap("two", &FirstGameTeach::Map);
    });
    actions.push_back([this] {
        stop(3);
        play(4);
        show("wait");
        nextAfter(4);
    });
    actions.push_back([this] {
        play(5);
        show("three");
        nextOnTap("three", &FirstGameTeach::UiCanvas);
    });
    actions.push_back([this] {
        stop(5);
        play(6);
        show("four");
        nextOnTap("four", &FirstGameTeach::Map);
    });
    actions.push_back([this] {
        stop(6);
        play(7);
        show("wait");
        nextAfter(7);
    });
    actions.push_back([this] {
        play(8);
        nextAfter(8);
    });
}

void FirstGameTeach::Next() {
    ++index;
    // After step 8 index becomes 9, the size of actions, and the tutorial finishes.
    if (index < static_cast<int>(actions.size())) {
        actions[index]();
        return;
    }
    finish();
}

void FirstGameTeach::finish() {
    // Cleared before the object is destroyed, so that onDestroy returns at once and does not
    // repeat the clean-up.
    running_ = false;
    if (AudioManager* audio = AudioManager::Main()) audio->Bgm(kFullMusic);
    if (MapMove* control = movemap.get()) control->setEnabled(true);
    object().destroy();
    prefs::setInt(context(), kTeachKey, 1);
    prefs::flush(context());
}

void FirstGameTeach::onDestroy() {
    if (!running_) return;
    running_ = false;
    // Left before the end: nothing of the tutorial outlives the screen.
    AudioManager* audio = AudioManager::Main();
    if (audio) audio->Bgm(kFullMusic);
    // The range check covers an end that comes before loadLines has filled clips.
    if (audio && index >= 0 && index < static_cast<int>(clips.size())) audio->Stop(clips[index]);
    if (MapMove* control = movemap.get()) control->setEnabled(true);
}

// --- steps ------------------------------------------------------------------------

void FirstGameTeach::play(int line) {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(clips[line], 0);
}

void FirstGameTeach::stop(int line) {
    if (AudioManager* audio = AudioManager::Main()) audio->Stop(clips[line]);
}

void FirstGameTeach::show(const std::string& name) {
    // Hiding comes first, so showing the overlay that is already open still leaves it visible.
    if (engine::Object* shown = lastopen.get()) shown->setActive(false);
    engine::Object* overlay = object().find(name);
    if (!overlay) {
        context().log().error("FirstGameTeach has no overlay " + name);
        lastopen.reset();
        return;
    }
    overlay->setActive(true);
    lastopen = overlay->handle();
}

void FirstGameTeach::nextAfter(int line) {
    const engine::ClipRef& clip = clips[line];
    // A missing clip counts as length 0, so the tutorial moves on without a line to wait for.
    const float length = clip ? static_cast<float>(clip->lengthSeconds()) : 0;
    UnitManager::Main().Wait(length, engine::weakCall(*this, &FirstGameTeach::Next));
}

void FirstGameTeach::nextOnTap(const std::string& overlay,
                               engine::Handle<engine::Object> FirstGameTeach::*canvas) {
    engine::Object* holder = object().find(overlay + "/btn");
    engine::Button* button = holder ? holder->getComponent<engine::Button>() : nullptr;
    if (!button) {
        context().log().error("FirstGameTeach has no button " + overlay +
                              "/btn: the tutorial cannot go on");
        return;
    }
    // Copied now because index changes with each step: a second tap on the button of step 2 finds
    // index 3 and is dropped.
    const int step = index;
    button->onClick.addListener(engine::weakCall(*this, [canvas, step](FirstGameTeach& teach) {
        // A step's button counts once: after its step the tutorial has moved on.
        if (teach.index != step) return;
        engine::Object* target = (teach.*canvas).get();
        // The press comes before Next, so the game has handled the tap when the next step starts.
        // A tap that reaches no usable button leaves the step waiting for another.
        if (target && teach.ForwardTap(*target)) teach.Next();
    }));
}

bool FirstGameTeach::ForwardTap(engine::Object& canvas) {
    engine::Object* hit = GameManager::Of(context()).GetCanvasTouch(canvas);
    // The touch may land on a label or picture inside a button, so the search goes up through the
    // parents.
    engine::Button* button = hit ? hit->getComponentInParent<engine::Button>() : nullptr;
    // press is called directly, so a disabled or non-interactable button has to be turned away
    // here; otherwise it would act and move the tutorial on.
    if (!button || !button->isActiveAndEnabled() || !button->isInteractable()) return false;
    button->press();
    return true;
}

}  // namespace town
