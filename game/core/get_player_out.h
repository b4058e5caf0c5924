#pragma once
// GetPlayerOut: the thumbnail taker, on the map camera's object in the game
// scene. It captures the map being edited when asked (the back button, a
// new map's first start), when the app is sent to the background, and, on
// a phone, every frame while the back, home or menu key is held.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/camera.h"

namespace town {

class GetPlayerOut : public engine::Behaviour {
    ENGINE_COMPONENT(GetPlayerOut)
  public:
    // The instance of the current game scene, or none.
    static GetPlayerOut* Main();

    engine::ComponentRef<engine::Camera> camera;

    // Writes the thumbnail of GameManager::mapname.
    void PrintCamera();

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace town
