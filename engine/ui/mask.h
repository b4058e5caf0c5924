#pragma once
// Clips the object's children to its rectangle (see Clipper). The object's
// own graphic is drawn unless showMaskGraphic is off; it is still hit by the
// pointer either way.

#include "engine/ui/clipper.h"

namespace engine {

class Mask : public Clipper {
    ENGINE_COMPONENT(Mask)
  public:
    bool showMaskGraphic = true;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
