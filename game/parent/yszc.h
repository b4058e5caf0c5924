#pragma once
// yszc: the privacy-policy link of the parents' page, with a Chinese and an
// English label; each player sees the label and gets the policy of their
// language. It sits behind the parental gate (on the parents' page).

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace town::CPNS {

class yszc : public engine::Behaviour {
    ENGINE_COMPONENT(yszc)
  public:
    static constexpr const char* kZhPath = "/app_privacy_google_zh20220728.html";
    static constexpr const char* kEnPath = "/app_privacy_en_20220728.html";

    engine::Handle<engine::Object> zh;
    engine::Handle<engine::Object> en;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void Click();
};

}  // namespace town::CPNS
