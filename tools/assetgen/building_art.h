#pragma once
// Building pictures: one-cell pictures for every kind and 2 x 2 pictures for
// the big kinds that fusion makes. A building stands on its footprint (a
// raised slab in the kind's colour, a pond, or its road tile), with a soft
// shadow under every emoji and vector piece, drawn back to front.

#include "tools/assetgen/cell_geometry.h"
#include "tools/assetgen/road_art.h"
#include "tools/assetgen/water_art.h"

namespace assetgen {

class BuildingArt {
  public:
    BuildingArt(const Tables& tables, Fonts& fonts, const RoadArt& roads, const WaterArt& water)
        : tables_(tables), fonts_(fonts), roads_(roads), water_(water) {}

    Image small(const BuildingKind& kind) const;
    // The 2 x 2 picture; the kind must have a big look.
    Image big(const BuildingKind& kind) const;

    void draw(const Canvas& canvas, const StandingFrame& frame, const BuildingKind& kind,
              const Look& look) const;

  private:
    void drawGround(const Canvas& canvas, const StandingFrame& frame, const BuildingKind& kind,
                    const Look& look) const;
    void drawArt(const Canvas& canvas, const StandingFrame& frame, const std::string& art) const;
    void drawItem(const Canvas& canvas, const StandingFrame& frame, const Placement& item) const;

    const Tables& tables_;
    Fonts& fonts_;
    const RoadArt& roads_;
    const WaterArt& water_;
};

}  // namespace assetgen
