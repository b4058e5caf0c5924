#pragma once
// Fusion: on the one-cell building object of every kind that can fuse. It
// names the big kind four equal buildings in a 2 x 2 square fuse into. On
// creation it reads its cell from the anchor's name and the cell's kind; on
// start it runs its fusion check.
//
// The check looks at the four squares that contain its cell. A square is
// fused only by the check of the building in its lowest corner; the others
// hand the square to that corner's check, which runs in full (so the
// hand-over can carry on further down or left). A read outside the grid, or
// a corner without a fusion behaviour, ends the check silently; a check
// that was handed a square stops on its own without ending its caller's.
// So squares touching row 0 or column 0 never fuse, while squares reaching
// row 17 or column 17 do.
//
// One chain of hand-overs runs each corner's check at most once: the
// squares a corner hands on are the same whichever way the chain reached
// it, so a second run could only repeat the first. This keeps a check
// linear in the cells of a block, where running every hand-over again
// grows exponentially with it.

#include "engine/core/component.h"
#include "game/base/catalogue.h"
#include "game/map/cell_array.h"

namespace town {

class Fusion : public engine::Behaviour {
    ENGINE_COMPONENT(Fusion)
  public:
    int x = -1;
    int y = -1;
    // The kind of the cell when the object was created.
    建筑 jianzhu = 建筑::空地;
    // The big kind four of these fuse into (set in the template).
    建筑 fusion = 建筑::空地;

    // The corners whose checks one chain of hand-overs has run.
    using Visited = CellArray<unsigned char>;

    void HeChengBegin();
    // The check as part of a chain that has run the checks of `visited`.
    void check(Visited& visited);

    void awake() override;
    void start() override;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace town
