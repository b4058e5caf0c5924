#pragma once
// ScreenAudoChange: keeps a canvas fitted to the screen's shape. A screen
// wider than the canvas's reference shape fits the reference height, any
// other (the same shape included) fits the reference width, so the whole
// reference area always shows. It fits on start and again whenever the
// screen's size changes (a window resize, a rotation).

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/canvas_scaler.h"

namespace town {

class ScreenAudoChange : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenAudoChange)
  public:
    engine::ComponentRef<engine::CanvasScaler> canvas;
    // Reference width / reference height.
    float screen = 0;
    // Screen width / screen height.
    float rescreen = 0;
    // The screen size when last fitted.
    engine::Vec2 oldscreen;

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    void fit();
};

}  // namespace town
