#pragma once
// The two language switches of the parent area's pages. ZhOnly hides its
// object from players who are not Chinese. ExLocale shows `enSp` instead of
// the Chinese picture to them (on a UI image, resized to the picture's own
// size, or else on a sprite renderer; an object with neither is left alone).

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace town::CPNS {

class ZhOnly : public engine::Behaviour {
    ENGINE_COMPONENT(ZhOnly)
  public:
    void start() override;
};

class ExLocale : public engine::Behaviour {
    ENGINE_COMPONENT(ExLocale)
  public:
    engine::SpriteRef enSp;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
};

}  // namespace town::CPNS
