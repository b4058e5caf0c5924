#pragma once
// RayCamera: lets the player talk to the animals. On a press, while the game
// state lets animals talk (every tool bar tab closed), every animal with a
// collider (on it or on one of its children) that contains the pressed
// world point says something, once; several animals under one press all
// speak.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/camera.h"
#include "game/map/animal_cheer.h"

namespace town {

class RayCamera : public engine::Behaviour {
    ENGINE_COMPONENT(RayCamera)
  public:
    engine::ComponentRef<engine::Camera> camera;
    // The last animal found under a press.
    engine::ComponentRef<AnimalCheer> animal;

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace town
