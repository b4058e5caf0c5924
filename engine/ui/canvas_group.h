#pragma once
// Settings shared by a subtree of a canvas: alpha multiplies the opacity of
// every graphic below (fades), interactable=false makes every button below
// ignore the pointer, blocksRaycasts=false lets the pointer pass through the
// graphics below as if they were not there. Groups nest multiplicatively.

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
