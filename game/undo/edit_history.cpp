/*
 * Records edits by comparing the map's stored entries before and after a tap. tapBegins opens a
 * recording, animalPlaced may add an animal to it, and settle closes it into a step on undo_. undo
 * and redo move a step between the two stacks and write back its before or after entries. Public
 * calls that read the stacks settle first and then go through openGrid, which forgets the steps
 * when the grid is no longer the one they belong to.
 */
#include "game/undo/edit_history.h"

#include <memory>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/core/game_manager.h"
#include "game/map/fused_groups.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/set_game_unit.h"
#include "game/undo/map_restore.h"

namespace town {

namespace {

// The start pass of the frame after a tap starts the tap's new buildings,
// which fuse there; from the frame after that, the tap has been stored whole.
constexpr std::int64_t kFramesToSettle = 2;

}  // namespace

EditHistory::EditHistory(engine::Context& context) : context_(context) {}

EditHistory& EditHistory::of(engine::Context& context) {
    if (auto* existing = context.findSingle<EditHistory>()) return *existing;
    return context.setSingle(std::make_shared<EditHistory>(context));
}

GamePosUnit* EditHistory::openGrid() {
    GamePosUnit* grid = GameManager::Of(context_).posunit.get();
    // A missing grid clears as well, so no step survives the time without a map.
    if (!grid || grid != grid_.get()) {
        clear();
        grid_ = grid;
    }
    return grid;
}

std::string EditHistory::groupsOf(const MapEntries& entries, const GamePosUnit& grid) const {
    return entries.groups ? *entries.groups : FormatFusedGroups(grid.standingGroups());
}

void EditHistory::tapBegins(const GameUnit&) {
    // Closes the previous tap even inside its waiting time, so two quick taps become two steps.
    settle(true);
    GamePosUnit* grid = openGrid();
    if (!grid) return;
    const GameManager& game = GameManager::Of(context_);
    Open open{MapEntries::Read(context_, game.mapname, game.MapSize),
              {},
              std::nullopt,
              context_.clock().frameCount()};
    // Taken now because the standing groups can change with the tap; read later, they would no
    // longer show the state before it.
    open.groupsBefore = groupsOf(open.before, *grid);
    open_ = std::move(open);
}

void EditHistory::animalPlaced(engine::Object& animal, const GameUnit& cell,
                               const std::string& name) {
    // An animal placed while no tap is being recorded is not part of the history.
    if (!open_) return;
    open_->animal = Animal{cell.x, cell.y, name, engine::Handle<engine::Object>(&animal)};
}

void EditHistory::settle(bool now) {
    if (!open_) return;
    // A tap in frame 100 stays open through frame 101 and is closed by the first call from frame
    // 102 on.
    if (!now && context_.clock().frameCount() < open_->frame + kFramesToSettle) return;
    Open open = std::move(*open_);
    open_.reset();
    GamePosUnit* grid = openGrid();
    if (!grid) return;
    const GameManager& game = GameManager::Of(context_);
    const MapEntries after = MapEntries::Read(context_, game.mapname, game.MapSize);
    Step step{Compare(open.before, open.groupsBefore, after, groupsOf(after, *grid)),
              std::move(open.animal)};
    // A tap that changed nothing makes no step and leaves the redo steps in place.
    if (step.change.empty() && !step.animal) return;
    undo_.push_back(std::move(step));
    // The 51st step pushes out the oldest, which keeps kMostSteps at 50.
    if (undo_.size() > kMostSteps) undo_.pop_front();
    redo_.clear();
}

bool EditHistory::canUndo() {
    settle(false);
    if (!openGrid()) return false;
    if (!undo_.empty()) return true;
    if (!open_) return false;
    // A tap of this frame or the last: whether it has changed anything yet.
    if (open_->animal) return true;
    const GameManager& game = GameManager::Of(context_);
    const MapEntries now = MapEntries::Read(context_, game.mapname, game.MapSize);
    // Such a tap is not in undo_ yet, but undo settles it at once and so finds it there.
    return !(now == open_->before);
}

bool EditHistory::canRedo() {
    settle(false);
    return openGrid() && !redo_.empty();
}

bool EditHistory::undo() {
    settle(true);
    if (!openGrid() || undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    RestoreMap(context_, step.change.before);
    if (step.animal) {
        if (engine::Object* animal = step.animal->placed.get()) animal->destroy();
        // The step keeps cell and name, which is enough for a redo to place a new animal.
        step.animal->placed.reset();
    }
    redo_.push_back(std::move(step));
    return true;
}

bool EditHistory::redo() {
    settle(true);
    if (!openGrid() || redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    // The cells are restored before the animal, which is placed on a cell of the restored map.
    RestoreMap(context_, step.change.after);
    if (step.animal) placeAgain(*step.animal);
    undo_.push_back(std::move(step));
    return true;
}

void EditHistory::placeAgain(Animal& animal) {
    const GameManager& game = GameManager::Of(context_);
    SetGameUnit* records = game.gameunit.get();
    GamePosUnit* grid = game.posunit.get();
    GameUnit* cell = records ? records->unitAt(animal.x, animal.y) : nullptr;
    // The animal then stays away and placed stays empty, so a later undo restores the entries and
    // has no animal to destroy.
    if (!grid || !cell) return;
    grid->g.reset();
    grid->AddAnimal(*cell, animal.name);
    animal.placed = grid->g;
}

void EditHistory::clear() {
    open_.reset();
    undo_.clear();
    redo_.clear();
}

std::size_t EditHistory::undoSteps() {
    // Does not force an open tap to close, so the count can leave out a tap that canUndo already
    // reports.
    settle(false);
    return openGrid() ? undo_.size() : 0;
}

std::size_t EditHistory::redoSteps() {
    settle(false);
    return openGrid() ? redo_.size() : 0;
}

}  // namespace town
