/*
 * Keeps an outline of points together with whether it is convex, and exchanges the points with
 * field visitors as "x,y" texts. visitFields writes the current points out, lets the visitor
 * change the texts, and parses them back only if they differ. New points go through setPoints,
 * which keeps the convex flag in step with them for buildWorldShape.
 */
#include "engine/physics/polygon_collider.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine {

namespace {

// The cast is needed because std::isspace is undefined for the negative values a plain char can
// hold.
const char* skipSpaces(const char* p, const char* end) {
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// Between the two numbers: spaces, with at most one comma among them.
const char* skipSeparator(const char* p, const char* end) {
    p = skipSpaces(p, end);
    if (p < end && *p == ',') p = skipSpaces(p + 1, end);
    return p;
}

}  // namespace

void PolygonCollider::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    convex_ = isConvexOutline(points_);
}

// to_chars ignores the locale, so the decimal mark is a point and cannot be mistaken for the comma
// between the numbers.
std::string PolygonCollider::formatPoint(Vec2 point) {
    char buffer[64];
    char* xEnd = std::to_chars(buffer, buffer + 30, point.x).ptr;
    *xEnd = ',';
    char* yEnd = std::to_chars(xEnd + 1, buffer + sizeof buffer, point.y).ptr;
    return std::string(buffer, yEnd);
}

// Leaves `out` untouched on failure. "1, 2" and "1 2" are accepted; "1,,2" and "1,2,3" are not.
bool PolygonCollider::parsePoint(const std::string& text, Vec2& out) {
    const char* p = text.data();
    const char* end = p + text.size();
    float x = 0, y = 0;
    p = skipSpaces(p, end);
    const auto [afterX, xError] = std::from_chars(p, end, x);
    if (xError != std::errc()) return false;
    p = skipSeparator(afterX, end);
    // Without this test "1-2" would pass as 1 and -2.
    if (p == afterX) return false;  // the numbers need a separator
    const auto [afterY, yError] = std::from_chars(p, end, y);
    if (yError != std::errc()) return false;
    if (skipSpaces(afterY, end) != end) return false;
    // from_chars also accepts "inf" and "nan", which have no place in an outline.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = {x, y};
    return true;
}

// A bad text is logged and dropped while the others close up: four texts with one unreadable give
// three points.
void PolygonCollider::readPointTexts(const std::vector<std::string>& texts) {
    std::vector<Vec2> points;
    points.reserve(texts.size());
    for (const std::string& text : texts) {
        Vec2 point;
        if (parsePoint(text, point)) {
            points.push_back(point);
            continue;
        }
        context().log().error("PolygonCollider on " + object().path() + ": point \"" + text +
                              "\" is not two numbers x,y; left out");
    }
    setPoints(std::move(points));
}

void PolygonCollider::visitFields(FieldVisitor& visitor) {
    Collider::visitFields(visitor);
    std::vector<std::string> texts;
    texts.reserve(points_.size());
    for (Vec2 p : points_) texts.push_back(formatPoint(p));
    // The copy shows whether the visitor changed anything; a visitor that only reads leaves
    // points_ and convex_ alone.
    const std::vector<std::string> before = texts;
    visitor.visit("points", texts);
    if (texts != before) readPointTexts(texts);
}

void PolygonCollider::buildWorldShape(const Affine2& localToWorld, WorldShape& out) const {
    out.points.clear();
    // The offset is added in the object's own space, so it is rotated and scaled with the points.
    for (Vec2 p : points_) out.points.push_back(localToWorld.apply(offset + p));
    out.finishPolygon(convex_ ? WorldShape::Outline::Convex : WorldShape::Outline::Concave);
}

}  // namespace engine
