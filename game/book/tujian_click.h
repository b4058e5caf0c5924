#pragma once
// TuJianClick: the collection book's pages, on "click". Every child is a
// page named like its tab, and every child of a page is an entry button
// named after its building kind. On start it gives each plain entry a
// TujianClickButton (fused and ready-made entries carry their
// FusionClickButton from the template), makes sure a page is stored, and
// shows the last entry again. Pages are shown by scale: 1 for the open page,
// 0 for the others.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace town {

class TuJianClick : public engine::Behaviour {
    ENGINE_COMPONENT(TuJianClick)
  public:
    engine::Handle<engine::Object> lastopen;

    // Shows page `openname` and shrinks the one shown before.
    void OpenButtons(const std::string& openname);

    void start() override;
    void visitFields(engine::FieldVisitor& v) override { v.visit("lastopen", lastopen); }
};

}  // namespace town
