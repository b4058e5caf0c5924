/*
 * Shows one of two labels at start and opens the matching policy page on a click. The language is
 * asked for again at the click, not remembered from start().
 */
#include "game/parent/yszc.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/ui/button.h"
#include "game/parent/cp_data.h"
#include "game/parent/hosts.h"
#include "game/parent/links.h"

namespace town::CPNS {

void yszc::visitFields(engine::FieldVisitor& v) {
    v.visit("zh", zh);
    v.visit("en", en);
}

void yszc::start() {
    const bool chinese = CPNSData::IsZh(context());
    if (engine::Object* label = zh.get()) label->setActive(chinese);
    if (engine::Object* label = en.get()) label->setActive(!chinese);
    // The click is wired only when a Button sits on this same object.
    if (auto* button = object().getComponent<engine::Button>())
        button->onClick.addListener(engine::weakCall(*this, &yszc::Click));
}

void yszc::Click() {
    context().log().info("ceshi");
    const std::string page =
        PromoHosts::webPage(context(), CPNSData::IsZh(context()) ? kZhPath : kEnPath);
    // An empty address means there is no page to open, so the click ends with a warning.
    if (page.empty()) {
        context().log().warning("Privacy policy: no web host");
        return;
    }
    OpenURL(context(), page);
}

}  // namespace town::CPNS
