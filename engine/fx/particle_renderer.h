#pragma once
// Draws the particles of the ParticleEmitter on the same object: each one
// the emitter's picture (or a square of its colour without one), as tall
// as the particle's size and as wide as the picture's proportions make it,
// turned by its rotation or along its motion, coloured from the start to
// the end colour over its life.

#include "engine/render/drawable.h"

namespace engine {

struct Particle;
struct ParticleSettings;

class ParticleRenderer final : public Drawable {
    ENGINE_COMPONENT(ParticleRenderer)
  public:
    void draw(Painter& painter, const Affine2& objectToScreen) override;

    // Colour and size of a particle at its age.
    static Color colorOf(const Particle& particle, const ParticleSettings& settings);
    static float sizeOf(const Particle& particle, const ParticleSettings& settings);
};

}  // namespace engine
