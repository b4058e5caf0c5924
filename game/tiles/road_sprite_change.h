#pragma once
// RoadSpriteChange: the road tile, the behaviour on the UI image a road cell
// shows. It picks one of the fifteen road shapes from which neighbours are
// roads, shows the shape's picture, lays the carway (the car guides) for the
// shape, and makes the neighbouring road tiles reconsider their shapes when
// a road is placed, changed or removed. An element tool applied to the road
// may turn it into a station, tunnel or petrol station (a unit tile) or a
// tree-lined road (a tree tile); those are the two subclasses.
//
// Refreshing is re-entrant: while a tile refreshes its neighbours, a unit
// tile among them may make this very tile recount through ChangeFromUnit
// before it draws. A refresh reports a failure (an outside neighbour, or a
// failure inside a neighbour's refresh) as a description, which the tile
// that asked logs under the side's message.

#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/base/catalogue.h"
#include "game/map/road_tile_base.h"
#include "game/tiles/road_shape.h"

namespace engine {
class Context;
class Image;
class Object;
}  // namespace engine

namespace town {

class ShapePicture;

class RoadSpriteChange : public RoadTileBase {
    ENGINE_COMPONENT(RoadSpriteChange)
  public:
    // What went wrong in a refresh, or none when it went through.
    using Failure = std::optional<std::string>;

    static constexpr float kCarClearRadius = 1.75f;

    bool isDestroy = false;
    int x = 0;
    int y = 0;
    岔路 road = 岔路::四岔路;
    建筑 jianzhu = 建筑::空地;
    engine::Handle<engine::Object> changeway;

    void visitFields(engine::FieldVisitor& v) override;

    // Applies the selected element tool to this road.
    void RoadChange(GameUnit& unit) override;
    // Recomputes the shape by the neighbours' kinds, refreshes the four
    // neighbours with depth i − 1, draws. Nothing happens for i ≤ 0.
    virtual Failure ChangeSprite(int i);
    // The tile is leaving: neighbours redraw without it, cars around it go,
    // the ground picture shows again.
    void Destroy() override;
    // Recomputes the shape by the live road tiles around and draws, without
    // refreshing anything else.
    Failure ChangeFromUnit();

    void awake() override;
    void start() override;

    // The first road tile (of any class) in the anchor of (x, y), or nullptr.
    static RoadSpriteChange* TileAt(engine::Context& context, int x, int y);

  protected:
    // Whether the tile found its cell on creation.
    bool placed() const { return placed_; }
    engine::Image* image() const;
    engine::Object* anchor() const;
    // The picture, anchors and pivot of the shape picture for (jianzhu, road);
    // false when there is no such template.
    bool drawShape();
    void dropCarway(bool deactivateFirst);
    void attachCarway();
    void removeCarsAround();
    // The overlay: the second UI image in the anchor's tree of active objects.
    engine::Image* overlayImage() const;
    // Moves `object` to the anchor, keeping its place on screen.
    void moveToAnchor(engine::Object& object) const;
    void showEffect(元素 tool) const;

  private:
    void convertToUnit(GameUnit& unit, 建筑 kind, 元素 tool);
    void convertToTree(元素 tool);
    void refreshNeighbour(int nx, int ny, int depth, const char* sideMessage);

    bool placed_ = false;
};

}  // namespace town
