#pragma once
// LinkButton (CPNS::UI): a button that opens its link. Unless `behindGate`
// is cleared (for buttons that already sit behind the parental gate), the
// link opens only after the gate's right answer: a child may tap it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace town::CPNS::UI {

class LinkButton : public engine::Behaviour {
    ENGINE_COMPONENT(LinkButton)
  public:
    std::string link;
    bool behindGate = true;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
};

}  // namespace town::CPNS::UI
