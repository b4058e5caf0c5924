/*
 * Finds the tool bar's parts by name on start, attaches their actions and from then on reacts to
 * clicks. The tab buttons' own active state records which tab is open; openTab and closeTab change
 * it together with the matching GameManager flag. The weather dial has a separate lock,
 * weatherbuttoncanclick, that drops clicks while it turns. Parts missing from the layout are
 * logged and passed over, so the rest of the bar keeps working.
 */
#include "game/screen/game_ui_controller.h"

#include <string>
#include <utility>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/resources/object_builder.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/ads/ads_manager.h"
#include "game/ads/interstitial_counters.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/get_player_out.h"
#include "game/core/unit_manager.h"
#include "game/map/buy_unit.h"
#include "game/map/jianzhu_unit.h"

namespace town {

namespace {

constexpr float kTapOpacity = 0.1f;
constexpr float kDialStep = -90;  // clockwise, a quarter turn per change

// Pairs the name of a child of the element page with the element its button chooses;
// installPalettes looks the children up by these names, so both sides must match.
constexpr std::pair<const char*, 元素> kElementButtons[] = {
    {"jianzhu", 元素::建筑元素}, {"daolu", 元素::道路元素}, {"shui", 元素::水元素},
    {"dian", 元素::电元素},      {"zhiwu", 元素::植物元素}, {"chanzi", 元素::铲子元素},
};

void playEffect(const std::string& path) {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(path, 0);
}

void playRandomTapSound(engine::Context& context) {
    playEffect("随机音效/" + std::to_string(context.random().wholeNumber(0, 3)));
}

// Accepts null, so callers can pass the result of a failed lookup.
void setActive(engine::Object* object, bool active) {
    if (object) object->setActive(active);
}

template <class T>
void setActive(const engine::ComponentRef<T>& ref, bool active) {
    setActive(ref.targetObject(), active);
}

// The action is dropped when the button was not found, which lets attachActions wire everything
// without checks.
void addClick(const engine::ComponentRef<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.get()) b->onClick.addListener(std::move(action));
}

// Leaving the game screen: the back sound, the map's thumbnail, the map list.
void leaveGameScreen(engine::Context& context) {
    playEffect("按钮音效/返回");
    // The thumbnail is taken before the scene change, while the map is still on screen; the map
    // list then reads it for the card.
    if (GetPlayerOut* taker = GetPlayerOut::Main()) taker->PrintCamera();
    context.scenes().loadScene("SelectMap");
}

}  // namespace

int& GameUIController::BackIndex() {
    return InterstitialCounters::of(engine::Context::current()).BackIndex;
}

// findFields overwrites all of these on start except weatherbuttoncanclick.
void GameUIController::visitFields(engine::FieldVisitor& v) {
    v.visit("diban", diban);
    v.visit("jianzhu_select", jianzhu_select);
    v.visit("jianzhu_noselect", jianzhu_noselect);
    v.visit("renwu_select", renwu_select);
    v.visit("renwu_noselect", renwu_noselect);
    v.visit("buy_select", buy_select);
    v.visit("buy_noselect", buy_noselect);
    v.visit("Back", Back);
    v.visit("selectButton_jianzhu", selectButton_jianzhu);
    v.visit("selectButton_renwu", selectButton_renwu);
    v.visit("selectButton_buy", selectButton_buy);
    v.visit("tianqi", tianqi);
    v.visit("sun", sun);
    v.visit("nosun", nosun);
    v.visit("rain", rain);
    v.visit("snow", snow);
    v.visit("weatherbuttoncanclick", weatherbuttoncanclick);
}

// --- start ---------------------------------------------------------------------

void GameUIController::start() {
    // The order matters. The fields must be found first, the tab flags are read from the buttons
    // after hideClosedStates has switched them, and the remembered element can be marked only once
    // installPalettes has added the JianzhuUnit components.
    findFields();
    GameManager::Of(context()).selectanimal = false;
    hideClosedStates();
    takeTabFlagsFromLayout();
    limitTapsToOpaquePixels();
    attachActions();
    installPalettes();
    markRememberedElement();
}

void GameUIController::findFields() {
    // A null parent counts as not found. If "banzi" is missing, the three pages below it are
    // logged as well and their handles stay empty.
    auto find = [this](engine::Object* parent, const std::string& path) -> engine::Object* {
        engine::Object* found = parent ? parent->find(path) : nullptr;
        if (!found)
            context().log().error("GameUIController on " + object().name() + " finds no " + path +
                                  ": what it does is left out");
        return found;
    };
    auto button = [&](engine::Object* parent, const std::string& path) {
        engine::ComponentRef<engine::Button> ref;
        ref.setFromObject(find(parent, path));
        return ref;
    };
    auto handle = [&](engine::Object* parent, const std::string& path) {
        engine::Object* found = find(parent, path);
        return found ? found->handle() : engine::Handle<engine::Object>();
    };

    engine::Object* self = &object();
    // The panel comes before its pages and "tianqi" before its weather buttons, because those
    // lookups start from the handle stored here.
    diban = handle(self, "banzi");
    jianzhu_select = button(self, "jianzhu_select");
    jianzhu_noselect = button(self, "jianzhu_noselect");
    renwu_select = button(self, "renwu_select");
    renwu_noselect = button(self, "renwu_noselect");
    buy_select = button(self, "buy_select");
    buy_noselect = button(self, "buy_noselect");
    Back = button(self, "Back");
    selectButton_jianzhu = handle(diban.get(), "selectButton_jianzhu");
    selectButton_renwu = handle(diban.get(), "selectButton_renwu");
    selectButton_buy = handle(diban.get(), "selectButton_buy");
    tianqi = handle(self, "tianqi");
    sun = button(tianqi.get(), "sun");
    nosun = button(tianqi.get(), "nosun");
    rain = button(tianqi.get(), "rain");
    snow = button(tianqi.get(), "snow");

    // The book button is not kept in a field, as nothing needs it after its click is attached.
    addClick(button(self, "tujian"), engine::weakCall(*this, &GameUIController::openBook));
}

void GameUIController::hideClosedStates() {
    setActive(renwu_select, false);
    setActive(jianzhu_noselect, false);
    setActive(selectButton_renwu.get(), false);
}

// The flags of the previous visit may name a tab that no longer shows open
// (the screen always comes back with the layout's tabs): a tap on a cell
// must do what the tab bar shows.
void GameUIController::takeTabFlagsFromLayout() {
    bool anyOpen = false;
    // Writes all three flags, the closed ones too, so nothing stays set from an earlier visit.
    // Animals may talk only if none of the tabs shows open.
    for (Tab tab : {Tab::jianzhu, Tab::renwu, Tab::buy}) {
        const bool open = showsOpenState(tab);
        setTabFlag(tab, open);
        anyOpen = anyOpen || open;
    }
    GameManager::Of(context()).animalCanTalk = !anyOpen;
}

// The palette buttons are new, so none shows a choice. The element chosen
// last stays chosen and is shown so on its button; the animal and the
// ready-made building chosen last are forgotten, as their buttons show
// nothing chosen either.
void GameUIController::markRememberedElement() {
    GameManager& game = GameManager::Of(context());
    game.animal.clear();
    game.selectBuyUnit.clear();
    engine::Object* elements = selectButton_jianzhu.get();
    if (!elements || game.selectnow == 元素::未选择) return;
    // The search covers the element page alone and stops at the first button whose element
    // matches. Nothing is marked while no element has been chosen yet.
    for (JianzhuUnit* unit : elements->getComponentsInChildren<JianzhuUnit>(true)) {
        if (!unit->isAnimal && unit->yuansu == game.selectnow) {
            unit->ShowChosen();
            return;
        }
    }
}

void GameUIController::limitTapsToOpaquePixels() {
    for (auto* ref : {&jianzhu_select, &jianzhu_noselect, &renwu_select, &renwu_noselect, &Back,
                      &sun, &nosun, &rain, &snow}) {
        engine::Button* b = ref->get();
        if (!b) continue;
        // The cast gives null both for a missing graphic and for one that is not an Image; the
        // Image on the button's own object is tried next. Without either, the button keeps its
        // default hit area.
        auto* image = dynamic_cast<engine::Image*>(b->targetGraphic.get());
        if (!image) image = b->object().getComponent<engine::Image>();
        if (image) image->alphaHitTestMinimumThreshold = kTapOpacity;
    }
}

void GameUIController::attachActions() {
    for (Tab tab : {Tab::jianzhu, Tab::renwu, Tab::buy}) {
        // The closed-state button opens its tab and the open-state button closes it. As
        // showTabState shows one of the two at a time, they act as a single toggle.
        addClick(noselectButton(tab), engine::weakCall(*this, &GameUIController::openTab, tab));
        addClick(selectButton(tab), engine::weakCall(*this, &GameUIController::closeTab, tab));
    }
    addClick(Back, engine::weakCall(*this, &GameUIController::back));
    // Each button shows the weather of the moment and asks for the next one.
    constexpr std::pair<Weather, Weather> kDial[] = {{Weather::sun, Weather::nosun},
                                                     {Weather::nosun, Weather::rain},
                                                     {Weather::rain, Weather::snow},
                                                     {Weather::snow, Weather::sun}};
    for (auto [shown, next] : kDial) {
        addClick(weatherButton(shown),
                 engine::weakCall(*this, &GameUIController::turnWeather, next));
    }
}

void GameUIController::installPalettes() {
    if (engine::Object* elements = selectButton_jianzhu.get()) {
        for (auto [name, element] : kElementButtons) {
            engine::Object* entry = elements->find(name);
            if (!entry) {
                context().log().error(std::string("Element page has no button ") + name +
                                      ": that tool cannot be chosen");
                continue;
            }
            entry->addComponent<JianzhuUnit>().SetUnit(element);
        }
    }
    // Every button of a list counts, shown or not (the characters page is hidden now).
    auto buttonsBelow = [this](const engine::Handle<engine::Object>& pageObject,
                               const std::string& list) {
        engine::Object* page = pageObject.get();
        engine::Object* content =
            page ? page->find("Scroll View/Viewport/Content/" + list) : nullptr;
        if (!content && page)
            context().log().error("Page " + page->name() + " has no Scroll View/Viewport/Content/" +
                                  list + ": it offers nothing");
        return content ? content->getComponentsInChildren<engine::Button>(true)
                       : std::vector<engine::Button*>{};
    };
    for (engine::Button* button : buttonsBelow(selectButton_renwu, "renwu")) {
        engine::Object& entry = button->object();
        // The animal's name is taken from the first child, so an entry without children must be
        // skipped before child(0) is read.
        if (entry.childCount() == 0) {
            context().log().error("Character button " + entry.name() +
                                  " has no child naming its animal: it chooses none");
            continue;
        }
        entry.addComponent<JianzhuUnit>().SetAnimalUnit(entry.child(0)->name());
    }
    for (engine::Button* button : buttonsBelow(selectButton_buy, "buy")) {
        button->object().addComponent<BuyUnit>().SetBuyUnit();
    }
}

// --- tabs ----------------------------------------------------------------------

engine::ComponentRef<engine::Button>& GameUIController::selectButton(Tab tab) {
    // The last tab leaves the switch and is returned below it, so each path returns a reference.
    // noselectButton, page and weatherButton are built the same way.
    switch (tab) {
        case Tab::jianzhu:
            return jianzhu_select;
        case Tab::renwu:
            return renwu_select;
        case Tab::buy:
            break;
    }
    return buy_select;
}

engine::ComponentRef<engine::Button>& GameUIController::noselectButton(Tab tab) {
    switch (tab) {
        case Tab::jianzhu:
            return jianzhu_noselect;
        case Tab::renwu:
            return renwu_noselect;
        case Tab::buy:
            break;
    }
    return buy_noselect;
}

engine::Handle<engine::Object>& GameUIController::page(Tab tab) {
    switch (tab) {
        case Tab::jianzhu:
            return selectButton_jianzhu;
        case Tab::renwu:
            return selectButton_renwu;
        case Tab::buy:
            break;
    }
    return selectButton_buy;
}

void GameUIController::setTabFlag(Tab tab, bool open) {
    GameManager& game = GameManager::Of(context());
    switch (tab) {
        case Tab::jianzhu:
            game.selectjianzhu = open;
            return;
        case Tab::renwu:
            game.selectanimal = open;
            return;
        case Tab::buy:
            game.selectBuy = open;
            return;
    }
}

void GameUIController::showTabState(Tab tab, bool open) {
    setActive(selectButton(tab), open);
    setActive(noselectButton(tab), !open);
}

bool GameUIController::showsOpenState(Tab tab) {
    // Tests the button's own active state, the one that showTabState sets, so the answer does not
    // depend on whether a parent is hidden.
    const engine::Object* open = selectButton(tab).targetObject();
    return open && open->activeSelf();
}

void GameUIController::showPage(Tab tab) {
    for (Tab each : {Tab::jianzhu, Tab::renwu, Tab::buy}) setActive(page(each).get(), each == tab);
}

void GameUIController::openTab(Tab tab) {
    engine::Object* panel = diban.get();
    bool anotherOpen = false;
    for (Tab other : {Tab::jianzhu, Tab::renwu, Tab::buy}) {
        // This must be read before the loop at the end, which rewrites the same open-state
        // buttons.
        if (other != tab && showsOpenState(other)) anotherOpen = true;
    }
    if (panel && anotherOpen) {
        // Lower the panel, swap the page while it is down, raise it again.
        playEffect("按钮音效/收起");
        // Switching from jianzhu to renwu takes two slides of 0.25 seconds: down to -300, then up
        // to 0 with the new page. The panel is looked up again in the callback because it may be
        // gone by the time the first slide ends.
        UnitManager::Main().Domove(*panel, kPanelClosed, kSlideSeconds,
                                   engine::weakCall(*this, [tab](GameUIController& c) {
                                       engine::Object* lowered = c.diban.get();
                                       if (!lowered) return;
                                       playEffect("按钮音效/弹出");
                                       c.showPage(tab);
                                       UnitManager::Main().Domove(*lowered, kPanelOpen,
                                                                  kSlideSeconds);
                                   }));
    } else if (panel) {
        playEffect("按钮音效/弹出");
        UnitManager::Main().Domove(*panel, kPanelOpen, kSlideSeconds);
        // With no other tab open the panel starts from below, so the page can be changed at once
        // without a visible swap.
        showPage(tab);
    }
    // Buttons and flags change right away, not when the slide ends. During a switch, taps on cells
    // already follow the new tab while the old page is still going down.
    GameManager::Of(context()).animalCanTalk = false;
    for (Tab each : {Tab::jianzhu, Tab::renwu, Tab::buy}) {
        showTabState(each, each == tab);
        setTabFlag(each, each == tab);
    }
}

void GameUIController::closeTab(Tab tab) {
    playEffect("按钮音效/收起");
    GameManager::Of(context()).animalCanTalk = true;
    if (engine::Object* panel = diban.get())
        UnitManager::Main().Domove(*panel, kPanelClosed, kSlideSeconds);
    // The page itself stays active on the lowered panel; the next openTab decides which page
    // shows. With this tab marked closed, that call can raise the panel directly.
    showTabState(tab, false);
    setTabFlag(tab, false);
}

// --- weather dial ------------------------------------------------------------

engine::ComponentRef<engine::Button>& GameUIController::weatherButton(Weather weather) {
    switch (weather) {
        case Weather::sun:
            return sun;
        case Weather::nosun:
            return nosun;
        case Weather::rain:
            return rain;
        case Weather::snow:
            break;
    }
    return snow;
}

void GameUIController::turnWeather(Weather next) {
    if (!weatherbuttoncanclick) return;
    // The lock lasts as long as the dial's rotation, one second. A click in between would read an
    // angle in mid-turn, and the dial would then stop off its quarter positions.
    weatherbuttoncanclick = false;
    playRandomTapSound(context());
    GameManager& game = GameManager::Of(context());
    startCoroutine(game.Wait(kWeatherLockSeconds, engine::weakCall(*this, [](GameUIController& c) {
                                 c.weatherbuttoncanclick = true;
                             })));
    game.Changeweather(next);
    if (engine::Object* dial = tianqi.get()) {
        // The target is relative to the present angle: from 0 the dial turns to -90, and four
        // changes make a full turn.
        const float angle = dial->transform().localRotation();
        context()
            .single<engine::TweenManager>()
            .rotate(*dial, angle + kDialStep, kWeatherLockSeconds)
            .ease(engine::Ease::Linear);
    }
}

// --- leaving -------------------------------------------------------------------

void GameUIController::back() {
    engine::Context& ctx = context();
    int& counter = InterstitialCounters::of(ctx).BackIndex;
    // When the step gives 2, leaving waits for the interstitial's callback and the count starts
    // over; any other value leaves at once. The callback holds the context alone, so it does not
    // need this controller to exist.
    if (InterstitialCounters::step(ctx, counter, "BackIndex") != 2) {
        leaveGameScreen(ctx);
        return;
    }
    AdsManager::Main().ShowInterstitial([&ctx] { leaveGameScreen(ctx); });
    InterstitialCounters::reset(counter);
}

void GameUIController::openBook() {
    playRandomTapSound(context());
    // The book is created without a parent, so it is not a child of this canvas.
    engine::instantiateTemplate(context(), "Tujian/TuJianCanvas", nullptr);
}

}  // namespace town
