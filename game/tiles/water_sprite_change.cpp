/*
 * Gives a water cell's image the picture that fits its eight neighbours and passes the redraw on
 * to the water around it. awake finds the cell and reads its record; start and Destroy then both
 * go through ChangeSprite(2), which reads the neighbours from the map records, sets the shape,
 * calls ChangeSprite on the neighbouring tiles with a smaller depth and draws. Until awake has
 * found a cell, ChangeSprite does nothing.
 */
#include "game/tiles/water_sprite_change.h"

#include <utility>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/map/game_unit.h"
#include "game/tiles/tile_cells.h"

namespace town {

namespace {

bool holdsWater(engine::Context& context, int x, int y) {
    // A cell without a record counts as land.
    const GameUnit* record = CellRecord(context, x, y);
    return record && record->jianzhu == 建筑::水;
}

}  // namespace

void WaterSpriteChange::visitFields(engine::FieldVisitor& v) {
    v.visit("x", x);
    v.visit("y", y);
    v.visit("water", water);
    v.visit("jianzhu", jianzhu);
}

WaterSpriteChange* WaterSpriteChange::TileAt(engine::Context& context, int x, int y) {
    engine::Object* anchor = CellAnchor(context, x, y);
    return anchor ? anchor->getComponentInChildren<WaterSpriteChange>() : nullptr;
}

void WaterSpriteChange::awake() {
    const auto cell = TileCell(object());
    if (!cell) return;
    x = cell->x;
    y = cell->y;
    placed_ = true;
    if (const GameUnit* record = CellRecord(context(), x, y)) jianzhu = record->jianzhu;
}

void WaterSpriteChange::start() {
    if (!placed_) return;
    ChangeSprite(2);
    if (GameUnit* record = CellRecord(context(), x, y)) record->CloseMage();
}

void WaterSpriteChange::ChangeSprite(int i) {
    // The depth ends the recursion between tiles that are each other's neighbours. From 2, this
    // tile redraws at 2 and its water neighbours at 1; the calls those make in turn arrive with 0
    // and return here.
    if (i < 1 || !placed_) return;
    WaterNeighbours n;
    n.left = holdsWater(context(), x, y - 1);
    n.right = holdsWater(context(), x, y + 1);
    n.down = holdsWater(context(), x - 1, y);
    n.up = holdsWater(context(), x + 1, y);
    n.upRight = holdsWater(context(), x + 1, y + 1);
    n.upLeft = holdsWater(context(), x + 1, y - 1);
    n.downLeft = holdsWater(context(), x - 1, y - 1);
    n.downRight = holdsWater(context(), x - 1, y + 1);
    water = WaterShapeFromNeighbours(n);
    if (const auto failure = refreshNeighbours(n, i - 1)) {
        context().log().error("水展开错误，错误原因为：" + *failure);
    }
    draw();
}

std::optional<std::string> WaterSpriteChange::refreshNeighbours(const WaterNeighbours& n,
                                                                int depth) {
    // Sides come before diagonals, left first, so a failure at the right tile still leaves the
    // left one refreshed.
    const std::pair<bool, std::pair<int, int>> order[] = {
        {n.left, {x, y - 1}},         {n.right, {x, y + 1}},         {n.up, {x + 1, y}},
        {n.down, {x - 1, y}},         {n.upRight, {x + 1, y + 1}},   {n.upLeft, {x + 1, y - 1}},
        {n.downLeft, {x - 1, y - 1}}, {n.downRight, {x - 1, y + 1}},
    };
    for (const auto& [isWater, cell] : order) {
        if (!isWater) continue;
        WaterSpriteChange* neighbour = TileAt(context(), cell.first, cell.second);
        if (!neighbour) return "no water tile in " + CellText(cell.first, cell.second);
        neighbour->ChangeSprite(depth);
    }
    return std::nullopt;
}

void WaterSpriteChange::draw() {
    engine::Image* image = object().getComponent<engine::Image>();
    if (!image) return;
    auto* resources = context().findSingle<engine::Resources>();
    // A record of 水 with the shape 单水 gives "Sprite/水/单水"; without such a sprite the image's
    // sprite becomes null.
    const std::string path = "Sprite/" + toText(jianzhu) + "/" + toText(water);
    image->sprite = resources && resources->hasSprite(path) ? resources->sprite(path) : nullptr;
}

void WaterSpriteChange::Destroy() {
    // Neighbours judge this cell by its record, so they take their shapes without it only if the
    // record has stopped holding 水 before this call.
    ChangeSprite(2);
    if (GameUnit* record = CellRecord(context(), x, y)) record->OpenMage();
}

}  // namespace town
