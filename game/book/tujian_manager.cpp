/*
 * Runs the open collection book: it wires up the canvas, shows one display at a time, remembers it
 * in the preferences and moves the highlight. awake publishes the manager through OpenBook, and
 * start adds the tab and page behaviours. Entry taps arrive at Show, ShowFusion or ShowBuy, which
 * remove the old display, build a new one with place and store what was chosen, so that
 * OpenLastShow can repeat it at the next opening. Close counts closings and sends some through an
 * interstitial.
 */
#include "game/book/tujian_manager.h"

#include <functional>
#include <utility>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/resources/object_builder.h"
#include "engine/ui/button.h"
#include "game/ads/ads_manager.h"
#include "game/ads/analytics.h"
#include "game/ads/interstitial_counters.h"
#include "game/audio/audio_manager.h"
#include "game/base/catalogue.h"
#include "game/base/map_keys.h"
#include "game/base/prefs.h"
#include "game/base/recipe.h"
#include "game/book/book_pictures.h"
#include "game/book/tujian_click.h"
#include "game/book/tujian_select.h"
#include "game/core/game_manager.h"

namespace town {

namespace {

// One per context; the handle gives null once the manager is gone, so Main can be called with no
// book open.
struct OpenBook {
    engine::Handle<TuJianManager> main;
};

void playEffect(const std::string& path) {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(path, 0);
}

bool discovered(engine::Context& context, 建筑 kind) {
    return prefs::getInt(context, UnlockKey(kind)) != 0;
}

bool discovered(engine::Context& context, const std::string& kindName) {
    const auto kind = fromText<建筑>(kindName);
    // A name that is no building kind counts as undiscovered.
    return kind && discovered(context, *kind);
}

// The one place the book asks for an interstitial.
void closeThroughInterstitial(std::function<void()> close) {
    AdsManager::Main().ShowInterstitial(std::move(close));
}

// The back sound, and the canvas goes.
void closeBook(const engine::Handle<engine::Object>& canvas) {
    engine::Object* root = canvas.get();
    // The canvas may have gone before a delayed close runs.
    if (!root) return;
    playEffect("按钮音效/返回");
    root->destroy();
}

}  // namespace

TuJianManager* TuJianManager::Main() {
    return engine::Context::current().single<OpenBook>().main.get();
}

int& TuJianManager::tujianIndex() {
    return InterstitialCounters::of(engine::Context::current()).tujianIndex;
}

void TuJianManager::visitFields(engine::FieldVisitor& v) {
    v.visit("select", select);
    v.visit("click", click);
    v.visit("lastshow", lastshow);
    v.visit("light", light);
    v.visit("lightName", lightName);
    v.visit("lastLightName", lastLightName);
}

std::string TuJianManager::LastGameSelect() const {
    return prefs::getString(context(), book_keys::kLastGameSelect);
}

void TuJianManager::LastGameSelect(const std::string& page) {
    prefs::setString(context(), book_keys::kLastGameSelect, page);
    prefs::flush(context());
}

// --- opening and closing ----------------------------------------------------

void TuJianManager::awake() {
    // Set in awake because TuJianClick, added in start, uses Main in its own start.
    context().single<OpenBook>().main = engine::Handle<TuJianManager>(this);
    Analytics::Main().LogEvent("点击提示");
}

void TuJianManager::start() {
    engine::Object& self = object();
    auto part = [&](const char* name) {
        engine::Object* found = self.find(name);
        if (!found)
            context().log().error(std::string("Collection book has no ") + name +
                                  ": that part is left out");
        return found;
    };
    if (engine::Object* tabs = part("select")) select = &tabs->addComponent<TuJianSelect>();
    if (engine::Object* pages = part("click")) click = &pages->addComponent<TuJianClick>();
    engine::Object* back = part("back");
    engine::Button* backButton = back ? back->getComponent<engine::Button>() : nullptr;
    if (backButton) {
        backButton->onClick.addListener(engine::weakCall(*this, &TuJianManager::Close));
    } else if (back) {
        context().log().error("Collection book's back has no button: the book cannot close");
    }
}

void TuJianManager::onDestroy() {
    auto& open = context().single<OpenBook>().main;
    // A newer book may have taken the entry already, and its handle is left alone. Only this
    // manager's handle or an empty one is reset.
    if (open.get() == this || !open) open.reset();
}

void TuJianManager::Close() {
    engine::Context& ctx = context();
    int& counter = InterstitialCounters::of(ctx).tujianIndex;
    // The callback holds only this handle, not the manager, which may be destroyed before the
    // callback runs.
    const engine::Handle<engine::Object> canvas = object().handle();
    if (InterstitialCounters::step(ctx, counter, "tujianIndex") != kClosesPerInterstitial) {
        closeBook(canvas);
        return;
    }
    closeThroughInterstitial([canvas] { closeBook(canvas); });
    // The counter lives in the context, so the reference stays valid even if the book closed
    // during the call above.
    InterstitialCounters::reset(counter);
}

// --- displays ---------------------------------------------------------------

void TuJianManager::destroyDisplay() {
    if (engine::Object* shown = lastshow.get()) shown->destroy();
    lastshow.reset();
}

// Builds a display under "show" and records it in lastshow. Callers run destroyDisplay first;
// otherwise the old display would stay with no handle left to remove it.
engine::Object* TuJianManager::place(const std::string& templatePath) {
    engine::Object* area = object().find("show");
    if (!area) {
        context().log().error("Collection book has no show: " + templatePath + " is not shown");
        return nullptr;
    }
    engine::Object* display = engine::instantiateTemplate(context(), templatePath, area);
    if (display) lastshow = display->handle();
    return display;
}

void TuJianManager::saveShown(const std::string& showName, bool buy) {
    engine::Context& ctx = context();
    // Both flags are written each time, so a flag left by an earlier ShowFusion cannot mislead
    // OpenLastShow.
    prefs::setInt(ctx, book_keys::kShowFusion, 0);
    prefs::setInt(ctx, book_keys::kShowBuy, buy ? 1 : 0);
    prefs::setString(ctx, book_keys::kShowName, showName);
    prefs::flush(ctx);
}

void TuJianManager::Show(const std::string& showname) {
    destroyDisplay();
    engine::Context& ctx = context();
    const auto kind = fromText<建筑>(showname);
    const 合成列表* recipe = kind ? FindMaking(GameManager::Of(context()).list, *kind) : nullptr;
    if (!recipe) {
        ctx.log().warning("Collection book: no recipe makes " + showname + ", nothing is shown");
        // Leaves before saveShown, so the stored entry remains the previous one.
        return;
    }
    const bool known = discovered(ctx, *kind);
    const bool fromGround = recipe->jianzhu == 建筑::空地;
    // Two choices make four templates: a recipe starting from 空地 for an undiscovered kind gives
    // "TuJian/Show/未知创建", and one starting from another kind gives "TuJian/Show/合成" once its
    // result is discovered.
    const char* shape = fromGround ? (known ? "创建" : "未知创建") : (known ? "合成" : "未知合成");
    if (engine::Object* display = place(std::string("TuJian/Show/") + shape)) {
        book::fillImage(*display, "结果", book::buildingPicture(ctx, showname));
        // An undiscovered kind shows its result but not the tool or the starting kind.
        if (known) {
            book::fillImage(*display, "元素", book::elementIcon(ctx, toText(recipe->yuansu)));
            if (!fromGround)
                book::fillImage(*display, "建筑",
                                book::buildingPicture(ctx, toText(recipe->jianzhu)));
        }
    }
    saveShown(showname, false);
}

void TuJianManager::ShowFusion(const std::string& unitName, const std::string& fusionName) {
    destroyDisplay();
    engine::Context& ctx = context();
    // Stored before the display is built, so the choice is kept even if the display cannot be
    // made.
    prefs::setInt(ctx, book_keys::kShowFusion, 1);
    prefs::setInt(ctx, book_keys::kShowBuy, 0);
    prefs::setString(ctx, book_keys::kUnitName, unitName);
    prefs::setString(ctx, book_keys::kFusionName, fusionName);
    prefs::flush(ctx);
    const bool known = discovered(ctx, fusionName);
    engine::Object* display = place(known ? "TuJian/Show/组合" : "TuJian/Show/未知组合");
    if (!display) return;
    if (known) {
        const engine::SpriteRef small = book::buildingPicture(ctx, unitName);
        for (const char* name : {"建筑_1", "建筑_2", "建筑_3", "建筑_4"})
            book::fillImage(*display, name, small);
    }
    book::fillImage(*display, "结果", book::bigBuildingPicture(ctx, fusionName));
}

void TuJianManager::ShowBuy(const std::string& showname) {
    destroyDisplay();
    engine::Context& ctx = context();
    if (engine::Object* display = place("TuJian/Show/购买"))
        book::fillImage(*display, "结果", book::buildingPicture(ctx, showname));
    saveShown(showname, true);
}

void TuJianManager::OpenLastShow() {
    engine::Context& ctx = context();
    // The three Show methods leave at most one flag set. With nothing stored both read 0 and the
    // name is empty, so the default entry is shown.
    if (prefs::getInt(ctx, book_keys::kShowBuy) == 1) {
        ShowBuy(prefs::getString(ctx, book_keys::kShowName));
    } else if (prefs::getInt(ctx, book_keys::kShowFusion) != 0) {
        ShowFusion(prefs::getString(ctx, book_keys::kUnitName),
                   prefs::getString(ctx, book_keys::kFusionName));
    } else {
        const std::string name = prefs::getString(ctx, book_keys::kShowName);
        Show(name.empty() ? book_keys::kDefaultShow : name);
    }
}

// --- highlight ----------------------------------------------------------------

engine::Object* TuJianManager::findLight() {
    // Looked up on first use, then reused through the handle.
    if (!light) {
        if (engine::Object* found = object().find("light")) light = found->handle();
        else context().log().error("Collection book has no light: entries are not highlighted");
    }
    return light.get();
}

void TuJianManager::ChangeLight(engine::Vec3 pos) {
    engine::Object* highlight = findLight();
    if (!highlight) return;
    if (!highlight->activeSelf()) highlight->setActive(true);
    highlight->transform().setPosition(pos);
}

// Turns the highlight off when its page is left and on again when that page returns. With the
// light on page A, CloseLight("B") stores A in lightName and hides it; CloseLight("C") changes
// only lastLightName; CloseLight("A") finds the match and shows it, at its old position since only
// the active state changes.
void TuJianManager::CloseLight(const std::string& lightname) {
    if (engine::Object* highlight = findLight()) {
        if (highlight->activeSelf()) {
            lightName = lastLightName;
            highlight->setActive(false);
        } else if (lightName == lightname) {
            highlight->setActive(true);
        }
    }
    // Updated even without a highlight, so it names the page being left at the next call.
    lastLightName = lightname;
}

}  // namespace town
