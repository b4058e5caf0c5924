/*
 * Fills the pop-up once in start from the configuration held at that moment, then fits and
 * animates its panel on later showings. Enabling the object sets the panel's vertical anchors from
 * the screen aspect, and Show moves the panel down and tweens it up to kRestingY. Pictures arrive
 * later through waits_ for the two fixed tiles, while the copied list tiles request their own.
 */
#include "game/parent/cp_detail.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/platform/app_info.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/parent/cp_data.h"
#include "game/parent/cp_item.h"
#include "game/parent/links.h"

namespace town::CPNS {

void CPDetail::visitFields(engine::FieldVisitor& v) {
    v.visit("btnClose", btnClose);
    v.visit("newGameItem", newGameItem);
    v.visit("featuredGameItem", featuredGameItem);
    v.visit("itemTpl", itemTpl);
    v.visit("listContainer", listContainer);
    v.visit("content", content);
}

void CPDetail::start() {
    if (engine::Button* close = btnClose.get()) {
        close->onClick.addListener(
            engine::weakCall(*this, [](CPDetail& page) { page.object().setActive(false); }));
    }
    const ConfigData& data = CPNSData::Get(context()).config.config;
    // Wires one fixed tile and requests its picture. The link and event text are copied into the
    // click handler, which runs long after this call and so must not refer to its arguments. With
    // no manager the button still logs and opens its link, and just keeps the picture it has.
    auto tile = [&](engine::Button* button, const char* event, const GameItem& game,
                    std::shared_ptr<CPManager::IconItem>& request) {
        if (!button) return;
        const std::string link = game.link;
        const std::string text = event;
        button->onClick.addListener(engine::weakCall(*this, [link, text](CPDetail& page) {
            CPNSData::LogEvent(page.context(), text);
            OpenBehindGate(page.context(), link);
        }));
        CPManager* manager = CPManager::Instance();
        if (!manager) return;
        request = manager->AppendIcon(game.icon);
        // The handle lets the callback notice a button that is gone by the time the icon arrives.
        // The picture belongs to the button's first child, so a button without children is left as
        // it is.
        engine::Handle<engine::Button> target(button);
        waits_.wait(request, [target](engine::SpriteRef sprite) {
            engine::Button* b = target.get();
            if (!b || !sprite || b->object().childCount() == 0) return;
            if (auto* image = b->object().child(0)->getComponent<engine::Image>())
                image->sprite = sprite;
        });
    };
    tile(newGameItem.get(), "更新位置的点击次数", data.newGame, newIconItem);
    tile(featuredGameItem.get(), "热门推荐的点击次数", data.feature, featureIconItem);
    engine::Object* tpl = itemTpl.get();
    engine::Object* list = listContainer.get();
    // The template is hidden even when the list is missing. Its copies become visible through
    // SetInfo, which activates them.
    if (tpl) tpl->setActive(false);
    if (!tpl || !list) return;
    for (const GameItem& game : data.detailList) {
        engine::Object& copy = engine::instantiate(*tpl, list);
        if (CPItem* item = copy.getComponent<CPItem>()) item->SetInfo(game.link, game.icon, false);
    }
}

std::pair<float, float> CPDetail::verticalAnchors(float aspect) {
    // Both branches meet at 1.77, where t reaches 1. An aspect of 1.55 gives t = 0.22 / 0.44 = 0.5
    // and so anchors 0.075 and 0.925. Below 1.33 the clamp holds t at 0, which keeps 0.1 and 0.9.
    if (aspect >= 1.77f) return {0.05f, 0.95f};
    const float t = std::clamp((aspect - 1.33f) / 0.44f, 0.0f, 1.0f);
    return {0.1f - 0.05f * t, 0.9f + 0.05f * t};
}

void CPDetail::onEnable() { fitToScreen(); }

void CPDetail::fitToScreen() {
    engine::Object* panel = content.get();
    auto* info = context().findSingle<engine::AppInfo>();
    // The height test guards the division below. When it fails, the anchors keep their current
    // values.
    if (!panel || !info || info->screenHeight() <= 0) return;
    const float aspect =
        static_cast<float>(info->screenWidth()) / static_cast<float>(info->screenHeight());
    const auto [bottom, top] = verticalAnchors(aspect);
    panel->transform().setAnchorMin({0.5f, bottom});
    panel->transform().setAnchorMax({0.5f, top});
}

void CPDetail::Show() {
    object().setActive(true);
    // Hidden for the length of the slide; the tween's completion callback shows it again.
    if (engine::Button* close = btnClose.get()) close->object().setActive(false);
    engine::Object* panel = content.get();
    auto* info = context().findSingle<engine::AppInfo>();
    if (!panel) return;
    const float screenHeight = info ? static_cast<float>(info->screenHeight()) : 0.0f;
    engine::Vec3 at = panel->transform().localPosition();
    // A screen 1080 high starts the panel at y = -540, from where it rises to 19. Without AppInfo
    // the height counts as 0 and the slide covers only the last 19 units.
    at.y = -screenHeight / 2;
    panel->transform().setLocalPosition(at);
    context()
        .single<engine::TweenManager>()
        .localMoveY(*panel, kRestingY, kSlideSeconds)
        .onComplete(engine::weakCall(*this, [](CPDetail& page) {
            if (engine::Button* close = page.btnClose.get()) close->object().setActive(true);
        }));
}

}  // namespace town::CPNS
