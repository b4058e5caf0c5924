/*
 * Prepares the corner in a hidden state and fills it once the configuration is ready. start wires
 * the clicks, hides the buttons and the template, then either calls onConfigReady directly or
 * subscribes it to OnReady. onConfigReady opens the pop-up, requests the button pictures and
 * builds the row of tiles. The page has to take back its subscription and its icon waits on
 * destruction, since the configuration and the icon items are shared with other code.
 */
#include "game/parent/cp_start_page.h"

#include "engine/core/context.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/ui/image.h"
#include "game/parent/cp_data.h"
#include "game/parent/cp_item.h"
#include "game/parent/links.h"

namespace town::CPNS {

namespace {

// A null sprite leaves the button's own picture in place but still shows the button.
void showWithPicture(engine::Button* button, engine::SpriteRef sprite) {
    if (!button) return;
    if (sprite) {
        if (auto* image = button->object().getComponent<engine::Image>()) image->sprite = sprite;
    }
    button->object().setActive(true);
}

}  // namespace

void CPStartPage::visitFields(engine::FieldVisitor& v) {
    v.visit("btnHot", btnHot);
    v.visit("btnFeatured", btnFeatured);
    v.visit("itemTpl", itemTpl);
    v.visit("itemContainer", itemContainer);
}

void CPStartPage::start() {
    if (engine::Button* hot = btnHot.get()) {
        hot->onClick.addListener(engine::weakCall(*this, [](CPStartPage& page) {
            CPNSData::LogEvent(page.context(), "弹窗推荐按钮点击次数");
            if (CPManager* manager = CPManager::Instance()) manager->ShowRecDetail();
        }));
        hot->object().setActive(false);
    }
    if (engine::Button* featured = btnFeatured.get()) {
        featured->onClick.addListener(engine::weakCall(*this, [](CPStartPage& page) {
            CPNSData::LogEvent(page.context(), "热门推荐按钮点击次数");
            // The link is read from the configuration at the time of the click, so nothing is
            // captured while the configuration may still be loading.
            OpenBehindGate(page.context(), CPNSData::Get(page.context()).config.config.rec.link);
        }));
        featured->object().setActive(false);
    }
    if (engine::Object* tpl = itemTpl.get()) tpl->setActive(false);
    Config& config = CPNSData::Get(context()).config;
    // This check has to follow the hiding above: onConfigReady can show a button immediately, and
    // hiding it afterwards would undo that.
    if (config.IsReady()) {
        onConfigReady();
        return;
    }
    readySubscription_ = config.OnReady.add(engine::weakCall(*this, &CPStartPage::onConfigReady));
}

void CPStartPage::onDestroy() {
    if (readySubscription_) CPNSData::Get(context()).config.OnReady.remove(readySubscription_);
    readySubscription_ = 0;
    waits_.clear();
}

void CPStartPage::onConfigReady() {
    // Leaving OnReady first makes this a one-time step; a second run would add the whole row of
    // tiles again. When start calls directly, the id is 0 and there is nothing to remove.
    if (readySubscription_) CPNSData::Get(context()).config.OnReady.remove(readySubscription_);
    readySubscription_ = 0;
    CPManager* manager = CPManager::Instance();
    if (!manager) return;
    // The pop-up reads the configuration in its own start and builds its list once, so it must not
    // be opened before the configuration is ready.
    manager->ShowRecDetail();
    const ConfigData& data = CPNSData::Get(context()).config.config;
    featureIconItem = manager->AppendIcon(data.rec.icon);
    waits_.wait(featureIconItem,
                engine::weakCall(*this, [](CPStartPage& page, engine::SpriteRef sprite) {
                    // The featured button stays hidden if its picture fails to load or comes back
                    // null.
                    if (sprite) showWithPicture(page.btnFeatured.get(), sprite);
                }));
    // With no address configured, the hot button appears at once with the picture it already has.
    // With an address, it waits for that picture.
    if (data.hoticon.empty()) {
        showWithPicture(btnHot.get(), nullptr);
    } else {
        hotIconItem = manager->AppendIcon(data.hoticon);
        waits_.wait(hotIconItem,
                    engine::weakCall(*this, [](CPStartPage& page, engine::SpriteRef sprite) {
                        if (sprite) showWithPicture(page.btnHot.get(), sprite);
                    }));
    }
    engine::Object* tpl = itemTpl.get();
    engine::Object* container = itemContainer.get();
    if (!tpl || !container) return;
    for (const GameItem& game : data.startPageList) {
        engine::Object& tile = engine::instantiate(*tpl, container);
        // SetInfo activates the copy, which comes from a hidden template, and the true flag makes
        // it request its icon without the distance check.
        if (CPItem* item = tile.getComponent<CPItem>()) item->SetInfo(game.link, game.icon, true);
    }
}

}  // namespace town::CPNS
