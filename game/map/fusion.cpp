#include "game/map/fusion.h"

#include <array>
#include <optional>

#include "engine/core/object.h"
#include "game/core/game_manager.h"
#include "game/map/anchor_name.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/set_game_unit.h"

namespace town {

namespace {

// The reads of one check. Once a read leaves the grid (or a hand-over finds
// no fusion behaviour) the check is over and every later test is false.
class Check {
  public:
    Check(SetGameUnit& grid, GamePosUnit& anchors, Fusion::Visited& visited)
        : grid_(grid), anchors_(anchors), visited_(visited) {}

    bool stopped() const { return stopped_; }

    // a = b and b = c and c = kind, read in that order and no further than needed.
    bool equal(CellAddress a, CellAddress b, CellAddress c, 建筑 kind) {
        const auto ka = read(a), kb = read(b);
        if (stopped_ || ka != kb) return false;
        const auto kc = read(c);
        return !stopped_ && kb == kc && kc == kind;
    }

    // Runs the check of the first fusion behaviour in the anchor's tree,
    // unless this chain of checks has already run the corner's: that run
    // saw the same kinds, less any it fused away, so it would find nothing new.
    void handOver(CellAddress corner) {
        engine::Object* anchor = anchors_.anchorAt(corner.x, corner.y);
        Fusion* next = anchor ? anchor->getComponentInChildren<Fusion>() : nullptr;
        if (!next) {
            stopped_ = true;
            return;
        }
        next->check(visited_);
    }

    GameUnit* unit(CellAddress at) const { return grid_.unitAt(at.x, at.y); }

  private:
    std::optional<建筑> read(CellAddress at) {
        if (stopped_) return std::nullopt;
        GameUnit* u = unit(at);
        if (!u) {
            stopped_ = true;
            return std::nullopt;
        }
        return u->jianzhu;
    }

    SetGameUnit& grid_;
    GamePosUnit& anchors_;
    Fusion::Visited& visited_;
    bool stopped_ = false;
};

}  // namespace

void Fusion::awake() {
    const auto address = AnchorAddressOf(object());
    if (!address) return;
    x = address->x;
    y = address->y;
    SetGameUnit* grid = GameManager::Of(context()).gameunit.get();
    if (GameUnit* unit = grid ? grid->unitAt(x, y) : nullptr) jianzhu = unit->jianzhu;
}

void Fusion::start() { HeChengBegin(); }

void Fusion::HeChengBegin() {
    Visited visited(GameManager::Of(context()).MapSize);
    check(visited);
}

void Fusion::check(Visited& visited) {
    if (!visited.contains(x, y) || visited(x, y)) return;
    visited(x, y) = 1;
    GameManager& game = GameManager::Of(context());
    SetGameUnit* grid = game.gameunit.get();
    GamePosUnit* anchors = game.posunit.get();
    if (!grid || !anchors) return;
    Check check(*grid, *anchors, visited);
    const 建筑 k = jianzhu;

    if (check.equal({x - 1, y - 1}, {x - 1, y}, {x, y - 1}, k)) check.handOver({x - 1, y - 1});
    if (check.stopped()) return;
    if (check.equal({x + 1, y - 1}, {x + 1, y}, {x, y - 1}, k)) check.handOver({x, y - 1});
    if (check.stopped()) return;
    // This cell is the square's lowest corner; it is taken to hold k.
    if (check.equal({x + 1, y + 1}, {x + 1, y}, {x, y + 1}, k)) {
        const std::array<GameUnit*, 4> square{check.unit({x, y}), check.unit({x + 1, y}),
                                              check.unit({x, y + 1}), check.unit({x + 1, y + 1})};
        if (square[0]) anchors->Fusion(fusion, square);
    }
    if (check.stopped()) return;
    if (check.equal({x - 1, y + 1}, {x - 1, y}, {x, y + 1}, k)) check.handOver({x - 1, y});
}

void Fusion::visitFields(engine::FieldVisitor& v) {
    v.visit("x", x);
    v.visit("y", y);
    v.visit("jianzhu", jianzhu);
    v.visit("fusion", fusion);
}

}  // namespace town
