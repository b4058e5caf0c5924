/*
 * start fills in a missing policy address and wires the three buttons; Show activates the page and
 * grows its panel, Decline only raises an alert. The accept button alone hides the page here.
 */
#include "game/parent/privacy_detail.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/tween/tween_manager.h"
#include "game/host/zuno_utils.h"
#include "game/parent/cp_data.h"
#include "game/parent/hosts.h"
#include "game/parent/links.h"

namespace town::CPNS {

void PrivacyDetail::visitFields(engine::FieldVisitor& v) {
    v.visit("btnAccept", btnAccept);
    v.visit("btnDicline", btnDicline);
    v.visit("btnPrivacy", btnPrivacy);
    v.visit("privacyLink", privacyLink);
    v.visit("content", content);
}

void PrivacyDetail::start() {
    // A link already set wins; the web host is asked only when the field is empty.
    if (privacyLink.empty()) privacyLink = PromoHosts::webPage(context(), kDefaultPrivacyPath);
    if (engine::Button* accept = btnAccept.get()) {
        accept->onClick.addListener(
            engine::weakCall(*this, [](PrivacyDetail& page) { page.object().setActive(false); }));
    }
    if (engine::Button* decline = btnDicline.get()) {
        decline->onClick.addListener(engine::weakCall(*this, &PrivacyDetail::Decline));
    }
    if (engine::Button* privacy = btnPrivacy.get()) {
        privacy->onClick.addListener(engine::weakCall(*this, [](PrivacyDetail& page) {
            // The link is read at the click, so a later change of the field counts; an empty one
            // makes the button do nothing.
            if (!page.privacyLink.empty()) OpenBehindGate(page.context(), page.privacyLink, false);
        }));
    }
}

void PrivacyDetail::Decline() {
    const bool zh = CPNSData::IsZh(context());
    ZunoUtils::ShowAlert(
        "",
        zh ? "需要获得您的同意才能继续使用。如果您要退出，可以按照系统退出方式退出。"
           : "We need your permission to proceed. If you want to leave, exit in the way your "
             "system works.",
        {zh ? "确定" : "OK"}, [](int) {});
}

void PrivacyDetail::Show() {
    object().setActive(true);
    engine::Object* panel = content.get();
    if (!panel) return;
    // Back to zero on each Show, since an earlier one left the panel at full size and there would
    // be nothing to grow.
    panel->transform().setLocalScale({0, 0, 0});
    context().single<engine::TweenManager>().scale(*panel, 1.0f, kGrowSeconds);
}

}  // namespace town::CPNS
