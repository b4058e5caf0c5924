/*
 * Runs the entry buttons of the collection book, from locking at start to the reaction to a tap.
 * At start an entry reads its kind's discovery flag, swaps its picture for a lock box if the flag
 * is 0, and adds its tap listener. A tap goes to the TuJianManager, which builds the display and
 * checks discovery itself, and then moves the highlight by a rise that depends on islock. Both
 * classes share the helpers for sound, locking and highlight but take the kind from different
 * places: the object's name or the template's fields.
 */
#include "game/book/entry_buttons.h"

#include <functional>
#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/resources/object_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/base/map_keys.h"
#include "game/base/prefs.h"
#include "game/book/book_pictures.h"
#include "game/book/tujian_manager.h"

namespace town {

namespace {

constexpr float kFusionBoxPictureScale = 0.7f;

bool discovered(engine::Context& context, 建筑 kind) {
    return prefs::getInt(context, UnlockKey(kind)) != 0;
}

void playRandomTapSound(engine::Context& context) {
    if (AudioManager* audio = AudioManager::Main())
        audio->AddPlay("随机音效/" + std::to_string(context.random().wholeNumber(0, 3)), 0);
}

void onTap(engine::Object& entry, std::function<void()> action) {
    if (auto* button = entry.getComponent<engine::Button>()) {
        button->onClick.addListener(std::move(action));
    } else {
        entry.context().log().error("Collection book entry " + entry.name() +
                                    " has no button: it cannot be tapped");
    }
}

// The entry's picture moves into a lock box; returns the box's picture image.
engine::Image* lockEntry(engine::Object& entry) {
    engine::Image* own = entry.getComponent<engine::Image>();
    // Kept because the box shows this same sprite. Only the entry's colour changes, to alpha 0, so
    // its image component stays in place.
    const engine::SpriteRef picture = own ? own->sprite : nullptr;
    if (own) own->color = engine::Color{1, 1, 1, 0};
    engine::Object* box = engine::instantiateTemplate(entry.context(), "TuJian/Show/LockBox", &entry);
    if (!box) return nullptr;
    book::fillImage(*box, "Fusion", picture);
    // fillImage returns nothing, so the image is looked up again for a caller that scales it.
    engine::Object* holder = box->findInTree("Fusion", true);
    return holder ? holder->getComponent<engine::Image>() : nullptr;
}

// The rise is measured on the canvas's reference layout, so it is world units
// on a screen of the reference size and keeps its place against the artwork
// on any other (a canvas shown at 1280 x 720 is drawn at 2/3 of its size).
void highlightAbove(engine::Object& entry, float rise) {
    TuJianManager* book = TuJianManager::Main();
    if (!book) return;
    const engine::Canvas* canvas = entry.getComponentInParent<engine::Canvas>();
    // With a scale factor of 2/3, a rise of 75 becomes 50 world units. An entry outside a canvas
    // uses the rise unscaled.
    const float scale = canvas ? canvas->rootCanvas().scaleFactor() : 1;
    engine::Vec3 pos = entry.transform().position();
    pos.y += rise * scale;
    book->ChangeLight(pos);
}

}  // namespace

// --- plain entries ---------------------------------------------------------------

void TujianClickButton::start() {
    const auto kind = fromText<建筑>(object().name());
    if (!kind) {
        context().log().error("Collection book entry " + object().name() +
                              " names no building kind: it stays locked");
    }
    // The test for no kind must come first: it guards the dereference.
    if (!kind || !discovered(context(), *kind)) {
        islock = true;
        lockEntry(object());
    }
    // Added for locked entries too, so that a tap can show their "unknown" display.
    onTap(object(), engine::weakCall(*this, &TujianClickButton::tapped));
}

void TujianClickButton::tapped() {
    playRandomTapSound(context());
    if (TuJianManager* book = TuJianManager::Main()) book->Show(object().name());
    highlightAbove(object(), islock ? kLockedLightRise : kPlainLightRise);
}

// --- fused and ready-made entries ------------------------------------------------------

void FusionClickButton::visitFields(engine::FieldVisitor& v) {
    v.visit("isbuy", isbuy);
    v.visit("unit", unit);
    v.visit("fusion", fusion);
    v.visit("islock", islock);
}

void FusionClickButton::start() {
    // A ready-made entry skips the lookup, so its `fusion` may keep the default.
    if (!isbuy && !discovered(context(), fusion)) SetLock();
    onTap(object(), engine::weakCall(*this, &FusionClickButton::tapped));
}

void FusionClickButton::SetLock() {
    islock = true;
    if (engine::Image* picture = lockEntry(object())) {
        const float s = kFusionBoxPictureScale;
        // The scale applies on top of the native size set in lockEntry: a picture 200 wide shows
        // at 140.
        picture->object().transform().setLocalScale({s, s, s});
    }
}

void FusionClickButton::tapped() {
    playRandomTapSound(context());
    if (TuJianManager* book = TuJianManager::Main()) {
        if (isbuy) book->ShowBuy(object().name());
        else book->ShowFusion(toText(unit), toText(fusion));
    }
    highlightAbove(object(), islock ? kLockedLightRise : kFusionLightRise);
}

}  // namespace town
