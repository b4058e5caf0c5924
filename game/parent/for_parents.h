#pragma once
// ForParents: the parents' page behind the gate. Its home button hides it.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"

namespace town::CPNS {

class ForParents : public engine::Behaviour {
    ENGINE_COMPONENT(ForParents)
  public:
    engine::ComponentRef<engine::Button> btnHome;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void Show();
};

}  // namespace town::CPNS
