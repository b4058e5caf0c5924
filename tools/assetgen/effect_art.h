#pragma once
// Effect pictures: a sparkle per element in its colour, the smoke puff, one
// rain drop and one snow flake for the particle effects, the night overlay and
// a few firework bursts.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/tables.h"

namespace assetgen {

class EffectArt {
  public:
    explicit EffectArt(const EffectsTable& table) : table_(table) {}

    Image spark(const Colour& colour) const;
    Image smoke() const;
    Image rain() const;
    Image snow() const;
    Image night() const;
    Image firework(const Firework& firework) const;

  private:
    EffectsTable table_;
};

}  // namespace assetgen
