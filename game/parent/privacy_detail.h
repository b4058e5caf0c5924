#pragma once
// PrivacyDetail: the privacy-consent page. Accept closes it (nothing is
// stored: it asks again whenever it is shown); decline shows a native alert
// saying that consent is needed and the page stays open; the privacy button
// opens the policy (behind the parental gate: the page is shown to whoever
// holds the device). Show grows the panel in.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"

namespace town::CPNS {

class PrivacyDetail : public engine::Behaviour {
    ENGINE_COMPONENT(PrivacyDetail)
  public:
    static constexpr const char* kDefaultPrivacyPath = "/app-privacy.html";
    static constexpr float kGrowSeconds = 0.5f;

    engine::ComponentRef<engine::Button> btnAccept;
    engine::ComponentRef<engine::Button> btnDicline;
    engine::ComponentRef<engine::Button> btnPrivacy;
    // Empty: the page at kDefaultPrivacyPath on the web host.
    std::string privacyLink;
    engine::Handle<engine::Object> content;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void Show();
    void Decline();
};

}  // namespace town::CPNS
