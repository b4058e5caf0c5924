/*
 * Runs the settings menu from three sides: start() wires the buttons, ChangeDirection() turns the
 * panel, and update() watches for taps while the panel is open. They all work on the one object
 * behind menuObj, whose own active flag is the open or closed state, so no separate flag has to be
 * kept in step. Without that object the menu steps do nothing, while contact and privacy still
 * work.
 */
#include "game/parent/setting_ui.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/input/input.h"
#include "engine/resources/object_builder.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_raycast.h"
#include "game/parent/cp_data.h"
#include "game/parent/hosts.h"
#include "game/parent/links.h"
#include "game/parent/privacy_detail.h"

namespace engine {
// The numbers must stay equal to the enumerators' values in the header, as the pairs are written
// by hand.
const EnumInfo& EnumNames<town::CPNS::ExpandDirection>::info() {
    static const EnumInfo names{{{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}}};
    return names;
}
}  // namespace engine

namespace town::CPNS {

namespace {

// Climbs the parent chain, starting with the object itself, so the container counts as inside
// itself; a null object gives false.
bool isInside(const engine::Object* object, const engine::Object* container) {
    for (; object; object = object->parent())
        if (object == container) return true;
    return false;
}

}  // namespace

void SettingUI::visitFields(engine::FieldVisitor& v) {
    v.visit("expandDirection", expandDirection);
    v.visit("privacyUrl", privacyUrl);
    v.visit("btnSetting", btnSetting);
    v.visit("btnContact", btnContact);
    v.visit("btnPrivacy", btnPrivacy);
    v.visit("btnOption", btnOption);
    v.visit("menuObj", menuObj);
}

void SettingUI::start() {
    if (engine::Object* menu = menuObj.get()) vg = menu->getComponent<engine::VerticalLayoutGroup>();
    // A URL set through the fields wins. The web host's page may also come back empty, which is
    // why the privacy button checks again before opening it.
    if (privacyUrl.empty())
        privacyUrl = PromoHosts::webPage(context(), PrivacyDetail::kDefaultPrivacyPath);
    // The actions capture nothing, so they convert to plain function pointers and receive the
    // component as an argument. A button that is not set is skipped.
    auto wire = [this](engine::Button* button, void (*action)(SettingUI&)) {
        if (button) button->onClick.addListener(engine::weakCall(*this, action));
    };
    wire(btnSetting.get(), [](SettingUI& s) {
        CPNSData::LogEvent(s.context(), "设置按钮的点击次数");
        if (engine::Object* menu = s.menuObj.get()) menu->setActive(!menu->activeSelf());
    });
    wire(btnContact.get(), [](SettingUI& s) {
        CPNSData::LogEvent(s.context(), "联系我们按钮的点击次数");
        s.openContact();
    });
    wire(btnPrivacy.get(), [](SettingUI& s) {
        CPNSData::LogEvent(s.context(), "隐私政策按钮的点击次数");
        if (!s.privacyUrl.empty()) OpenURL(s.context(), s.privacyUrl);
    });
    wire(btnOption.get(), [](SettingUI& s) {
        CPNSData::LogEvent(s.context(), "隐私选项按钮的点击次数");
    });
    ChangeDirection(expandDirection);
}

// The page is made on the first call as a sibling of this object and found again through
// contactView later. A failed attempt stores nothing, so the next click tries again.
void SettingUI::openContact() {
    engine::Object* view = contactView.get();
    if (!view) {
        view = engine::instantiateTemplate(context(), kContactTemplate, object().parent());
        if (!view) {
            context().log().error(std::string("Settings: no ") + kContactTemplate);
            return;
        }
        contactView = view->handle();
    }
    view->setActive(true);
}

// The direction is stored before the menu is looked up, so it is kept even when there is no panel
// to turn. UpdateChild() must follow the rotation because it reads the angle back from the panel.
void SettingUI::ChangeDirection(ExpandDirection direction) {
    expandDirection = direction;
    engine::Object* menu = menuObj.get();
    if (!menu) return;
    float angle = 0;
    switch (direction) {
        case ExpandDirection::Down: angle = 0; break;
        case ExpandDirection::Up: angle = 180; break;
        case ExpandDirection::Left: angle = -90; break;
        case ExpandDirection::Right: angle = 90; break;
    }
    menu->transform().setLocalRotation(angle);
    UpdateChild();
}

void SettingUI::UpdateChild() {
    engine::Object* menu = menuObj.get();
    if (!menu) return;
    // fmod keeps the sign of its first operand, so a negative angle is lifted into 0 to 360. For
    // Left, -90 becomes 270 and the entries get -270; together with the panel's -90 that is -360,
    // which is upright.
    float angle = std::fmod(menu->transform().localRotation(), 360.0f);
    if (angle < 0) angle += 360;
    for (const auto& child : menu->children()) child->transform().setLocalRotation(-angle);
}

void SettingUI::update() {
    engine::Object* menu = menuObj.get();
    if (!menu || !menu->activeSelf()) return;
    auto* input = context().findSingle<engine::Input>();
    if (!input) return;
    engine::Vec2 point;
    if (input->mouseButtonDown(0)) {
        point = input->mousePosition();
    } else if (input->touchCount() > 0 && input->touch(0).phase == engine::TouchPhase::Began) {
        point = input->touch(0).position;
    } else {
        return;
    }
    // Taps are only judged when this object or one of its ancestors carries a GraphicRaycaster;
    // otherwise the menu stays open.
    bool raycaster = false;
    for (const engine::Object* o = &object(); o && !raycaster; o = o->parent())
        raycaster = o->getComponent<engine::GraphicRaycaster>() != nullptr;
    if (!raycaster) return;
    std::vector<engine::RaycastResult> hits;
    engine::raycastAll(context(), point, hits);
    // Every hit is checked, not just the first, so an entry covered by something else still keeps
    // the menu open. A tap that hits nothing closes it.
    for (const auto& hit : hits)
        if (isInside(hit.gameObject(), menu)) return;
    menu->setActive(false);
}

}  // namespace town::CPNS
