#pragma once
// Animals and cars. An animal is its emoji, turned to look right, moved frame
// by frame: breathing while it stands, bobbing while it walks, half under
// water with ripples while it swims, jumping with sparkles while it cheers.
// Cars are side-view emoji leaned onto the map's diagonals: the "up" view
// drives towards the top right, the "down" view towards the bottom right (the
// game mirrors them for the other two directions).

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/output_folder.h"
#include "tools/assetgen/tables.h"

namespace assetgen {

class LifeArt {
  public:
    static constexpr int kAnimalSize = 96;
    static constexpr double kAnimalFeetY = 84;
    static constexpr int kCarSize = 64;
    // A car's side view at most this long and tall (pixels at 64 per unit):
    // a small road is 0.44 units (28 pixels) thick on screen, and a car
    // drives in its lane 0.11 units beside the centre line.
    static constexpr double kCarLength = 38, kCarHeight = 20;

    explicit LifeArt(Fonts& fonts) : fonts_(fonts) {}

    Image animalFrame(const AnimalInfo& animal, const AnimationInfo& anim, int frame) const;
    Image car(const CarInfo& car, bool up) const;

    static SpriteInfo animalSprite() { return {0.5, 1.0 - kAnimalFeetY / kAnimalSize, 64}; }
    static SpriteInfo carSprite() { return {0.5, 0.5, 64}; }
    // The animation data file: animation name -> frame resource paths, rate, looping.
    static std::string animationJson(const AnimalInfo& animal,
                                     const std::vector<AnimationInfo>& anims);

  private:
    Fonts& fonts_;
};

}  // namespace assetgen
