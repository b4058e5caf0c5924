#pragma once
// CPDemo: the parent area's test page (scene "CPDemo"). Its three buttons
// start the downloads (the promotion configuration and the loading feed),
// show the start-page corner, and show or hide the loading page.
// OnPrivacyComplete is what a consent page calls when it is done.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"

namespace town::CPNS {

class CPDemo : public engine::Behaviour {
    ENGINE_COMPONENT(CPDemo)
  public:
    engine::Handle<engine::Object> cPStartPage;
    engine::Handle<engine::Object> loadingPage;
    engine::ComponentRef<engine::Button> btnTest;
    engine::ComponentRef<engine::Button> btnOpening;
    engine::ComponentRef<engine::Button> btnTransition;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;

    void StartTest();
    void OnPrivacyComplete();
};

}  // namespace town::CPNS
