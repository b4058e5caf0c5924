#pragma once
// A closed outline of points in the object's own space, moved by the
// collider's offset; convex or not (a simple polygon; a self-crossing one is
// read with the even-odd rule). Fewer than three points touch nothing.
//
// Templates give the points as a list of "x,y" texts (the field visitor has
// no list of vectors); a text that is not two numbers is left out with an
// error line naming the object.

#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class PolygonCollider final : public Collider {
    ENGINE_COMPONENT(PolygonCollider)
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

    void visitFields(FieldVisitor& visitor) override;

    // "x,y" texts and back; parsePoint is false for anything but two numbers.
    static std::string formatPoint(Vec2 point);
    static bool parsePoint(const std::string& text, Vec2& out);

  protected:
    void buildWorldShape(const Affine2& localToWorld, WorldShape& out) const override;

  private:
    void readPointTexts(const std::vector<std::string>& texts);

    std::vector<Vec2> points_;
    bool convex_ = false;  // kept with the points: affine maps keep convexity
};

}  // namespace engine
