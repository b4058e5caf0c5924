/*
 * Turns a link and an icon address into a clickable tile. SetInfo stores both, activates the
 * object and leads to requestIcon, directly or through a coroutine that checks the tile's place
 * every frame. The handled flag lets only the first request through, and waits_ delivers the
 * picture when the shared icon item is ready.
 */
#include "game/parent/cp_item.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/ui/button.h"
#include "game/parent/cp_data.h"
#include "game/parent/links.h"

namespace town::CPNS {

void CPItem::visitFields(engine::FieldVisitor& v) {
    v.visit("link", link);
    v.visit("iconUrl", iconUrl);
    v.visit("icon", icon);
    v.visit("isStartPageItem", isStartPageItem);
}

void CPItem::start() {
    if (auto* button = object().getComponent<engine::Button>())
        button->onClick.addListener(engine::weakCall(*this, &CPItem::Click));
    started = true;
}

void CPItem::SetInfo(const std::string& link_, const std::string& iconUrl_, bool isStart) {
    link = link_;
    iconUrl = iconUrl_;
    isStartPageItem = isStart;
    object().setActive(true);
    if (isStartPageItem) requestIcon();
    else startCoroutine(loadWhenNear());
}

engine::Coroutine CPItem::loadWhenNear() {
    // SetInfo can be called right after instantiation, before start has run, so the position is
    // not read until then.
    co_await engine::waitUntil([this] { return started; });
    for (;;) {
        const engine::Object* parent = object().parent();
        const float x = object().transform().localPosition().x +
                        (parent ? parent->transform().localPosition().x : 0.0f);
        // A tile at x = 2000 under a parent at 0 keeps waiting; once the parent has scrolled to
        // -500 the sum is 1500 and the icon is requested.
        if (x <= kNearX) break;
        co_await engine::nextFrame();
    }
    requestIcon();
}

void CPItem::requestIcon() {
    if (handled) return;
    handled = true;
    CPManager* manager = CPManager::Instance();
    if (!manager) return;
    iconItem = manager->AppendIcon(iconUrl);
    const auto show = [](CPItem& item, engine::SpriteRef sprite) {
        if (engine::Image* image = item.icon.get(); image && sprite) image->sprite = sprite;
    };
    waits_.wait(iconItem, engine::weakCall(*this, show));
}

void CPItem::Click() {
    // Sibling indices count from 0 and reported positions from 1. In the pop-up, position 8 and
    // beyond are not logged, but their links still open.
    const int position = object().siblingIndex() + 1;
    if (isStartPageItem) {
        CPNSData::LogEvent(context(), "外推荐" + std::to_string(position) + "位置的点击次数");
    } else if (position <= kLastReportedDetailPosition) {
        CPNSData::LogEvent(context(), "内推荐" + std::to_string(position) + "位置的点击次数");
    }
    OpenBehindGate(context(), link);
}

}  // namespace town::CPNS
