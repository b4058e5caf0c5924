#pragma once
// EditHistory: the edits of the open map, to take back and put back again.
// One step is one tap on a cell — a build, the shovel, a road or water piece
// with the neighbours it reshaped, a ready-made building, an animal placed —
// together with the fusion or split it set off. Up to kMostSteps steps are
// kept (the oldest goes first); a new edit forgets the steps undone before
// it; leaving the map (its anchor grid goes) forgets them all.
//
// It listens to cell editing (game/map/cell_edit_hooks.h). When a tap
// begins, it reads the map's stored entries (map_entries.h); the step ends
// at the next tap, at an undo or redo, or two frames after its tap, when a
// fusion or split the tap set off has been stored too (a new building fuses
// in the start pass of the frame after the tap), and holds the entries that
// differ. Undoing writes the entries back and makes the objects of those
// cells again (map_restore.h), flushed; an animal placed is taken away, and
// placed again by a redo.
//
// A context single, made by town::undo::install.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "game/undo/map_entries.h"

namespace engine {
class Context;
class Object;
}  // namespace engine

namespace town {

class GamePosUnit;
class GameUnit;

class EditHistory {
  public:
    static constexpr std::size_t kMostSteps = 50;

    explicit EditHistory(engine::Context& context);
    // The history of `context`, made on first use.
    static EditHistory& of(engine::Context& context);

    // --- what cell editing reports ---
    void tapBegins(const GameUnit& cell);
    void animalPlaced(engine::Object& animal, const GameUnit& cell, const std::string& name);

    // --- taking back ---
    // Whether an edit of the open map can be taken back (or put back).
    bool canUndo();
    bool canRedo();
    // Takes back the latest edit; false, changing nothing, when there is none.
    bool undo();
    // Puts back the edit undone last; false, changing nothing, when there is none.
    bool redo();
    // Forgets every step.
    void clear();

    std::size_t undoSteps();
    std::size_t redoSteps();

  private:
    struct Animal {
        int x = 0;
        int y = 0;
        std::string name;
        engine::Handle<engine::Object> placed;
    };
    struct Step {
        MapChange change;
        std::optional<Animal> animal;
    };
    // The tap being recorded: the map as it was before it.
    struct Open {
        MapEntries before;
        std::string groupsBefore;
        std::optional<Animal> animal;
        std::int64_t frame = 0;
    };

    // The open map's grid, after forgetting the steps of another map; nullptr without a map.
    GamePosUnit* openGrid();
    // Ends the open step if `now` or once its fusion has had its frame.
    void settle(bool now);
    // The groups entry as loading read it: for a map without one, the groups standing.
    std::string groupsOf(const MapEntries& entries, const GamePosUnit& grid) const;
    void placeAgain(Animal& animal);

    engine::Context& context_;
    engine::Handle<GamePosUnit> grid_;
    std::optional<Open> open_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
};

}  // namespace town
