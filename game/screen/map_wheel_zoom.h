#pragma once
// MapWheelZoom: the desktop's stand-in for the pinch. On the map camera's
// object, the mouse wheel zooms in (away from you: a smaller orthographic
// size) and out, half a world unit per notch, never beyond the sizes the
// pinch works between (2 to 10). A size a pinch left outside that range is
// only brought back towards it.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/camera.h"

namespace town {

class MapWheelZoom : public engine::Behaviour {
    ENGINE_COMPONENT(MapWheelZoom)
  public:
    static constexpr float kUnitsPerNotch = 0.5f;

    engine::ComponentRef<engine::Camera> camera;

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override { v.visit("camera", camera); }
};

}  // namespace town
