/*
 * Works out where an object sits from its local values or, for a rect, from a layout inside the
 * parent's rect. Setters store a value and call changed(), which marks this transform and those
 * below; the next read goes through refresh(), which rebuilds rect_, matrix_ and world_ from the
 * parent down. These three are stale while changed_ is set, so read them only after refresh().
 */
#include "engine/core/transform.h"

#include "engine/core/object.h"

namespace engine {

namespace {

// The rectangle of a layout inside a parent rectangle, pivot at the origin.
Rect rectIn(const RectLayout& layout, const Rect& parent) {
    // With a parent 200 wide, anchors at 0 and 1 and a sizeDelta.x of -20, the width is 180; a
    // pivot of 0.5 then puts x at -90.
    const Vec2 stretch = layout.anchorMax - layout.anchorMin;
    const Vec2 size{parent.width * stretch.x + layout.sizeDelta.x,
                    parent.height * stretch.y + layout.sizeDelta.y};
    return {-layout.pivot.x * size.x, -layout.pivot.y * size.y, size.x, size.y};
}

}  // namespace

const Transform* Transform::parentTransform() const {
    const Object* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::changed() {
    // refresh() clears a parent before its child, which is what lets this stop early.
    if (changed_) return;  // and so is everything below
    changed_ = true;
    for (const auto& child : owner_.children()) child->transform().changed();
}

void Transform::refresh() const {
    if (!changed_) return;
    const Transform* parent = parentTransform();
    if (parent) parent->refresh();
    rect_ = rectIn(layout_, parentRect());
    // Reads the parent's rect and not rect_, so it does not come back into this refresh().
    const Vec3 p = localPosition();
    matrix_ = Affine2::trs(p.xy(), rotation_, scale_.xy());
    world_ = parent ? parent->world_ * matrix_ : matrix_;
    changed_ = false;
}

Rect Transform::parentRect() const {
    const Transform* parent = parentTransform();
    if (!parent || !parent->isRect()) return {};
    return parent->localRect();
}

void Transform::setLocalRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    if (s == scale_) return;
    scale_ = s;
    changed();
}

void Transform::makeRect() {
    if (isRect_) return;
    isRect_ = true;
    changed();
}

void Transform::setLayout(const RectLayout& l) {
    layout_ = l;
    changed();
}

void Transform::setAnchorMin(Vec2 v) {
    if (v == layout_.anchorMin) return;
    layout_.anchorMin = v;
    changed();
}

void Transform::setAnchorMax(Vec2 v) {
    if (v == layout_.anchorMax) return;
    layout_.anchorMax = v;
    changed();
}

void Transform::setPivot(Vec2 v) {
    if (v == layout_.pivot) return;
    layout_.pivot = v;
    changed();
}

void Transform::setAnchoredPosition(Vec2 v) {
    if (v == layout_.anchoredPosition) return;
    layout_.anchoredPosition = v;
    changed();
}

void Transform::setSizeDelta(Vec2 v) {
    if (v == layout_.sizeDelta) return;
    layout_.sizeDelta = v;
    changed();
}

Vec2 Transform::rectSize() const {
    const Rect& r = localRect();
    return {r.width, r.height};
}

void Transform::setRectSize(Vec2 size) {
    const Rect pr = parentRect();
    const Vec2 stretch = layout_.anchorMax - layout_.anchorMin;
    // Solves rectIn for sizeDelta: a width of 180 in a parent 200 wide with a stretch of 1 stores
    // -20.
    setSizeDelta({size.x - pr.width * stretch.x, size.y - pr.height * stretch.y});
}

Rect Transform::localRect() const {
    refresh();
    return rect_;
}

// The point that anchoredPosition is measured from. In a parent from -100 to 100 with anchors at
// 0.25 and 0.75, a pivot of 0.5 gives 0 and a pivot of 0 gives -50.
Vec2 Transform::anchorReference() const {
    const Rect pr = parentRect();
    const Vec2 minPos{pr.x + pr.width * layout_.anchorMin.x,
                      pr.y + pr.height * layout_.anchorMin.y};
    const Vec2 maxPos{pr.x + pr.width * layout_.anchorMax.x,
                      pr.y + pr.height * layout_.anchorMax.y};
    return {minPos.x + (maxPos.x - minPos.x) * layout_.pivot.x,
            minPos.y + (maxPos.y - minPos.y) * layout_.pivot.y};
}

Vec3 Transform::localPosition() const {
    if (!isRect_) return position_;
    const Vec2 p = anchorReference() + layout_.anchoredPosition;
    return {p.x, p.y, position_.z};
}

void Transform::setLocalPosition(Vec3 p) {
    if (!isRect_) {
        if (p == position_) return;
        position_ = p;
        changed();
        return;
    }
    // A rect keeps x and y as an offset from its anchors, so they follow when the parent's size
    // changes; only z goes in position_.
    setAnchoredPosition(p.xy() - anchorReference());
    if (p.z != position_.z) {
        position_.z = p.z;
        changed();
    }
}

Affine2 Transform::localMatrix() const {
    refresh();
    return matrix_;
}

Affine2 Transform::localToWorld() const {
    refresh();
    return world_;
}

Vec3 Transform::position() const {
    const Vec2 xy = localToWorld().apply({0, 0});
    float z = 0;
    // The matrices are 2D, so z is a plain sum up the ancestors, untouched by scale or rotation.
    for (const Object* o = &owner_; o; o = o->parent()) z += o->transform().position_.z;
    return {xy.x, xy.y, z};
}

void Transform::setPosition(Vec3 world) {
    const Object* parent = owner_.parent();
    if (!parent) {
        setLocalPosition(world);
        return;
    }
    const Vec2 local = parent->transform().worldToLocal().apply(world.xy());
    // Takes off the parent's summed z: a world z of 5 under a parent at 3 stores 2.
    setLocalPosition({local.x, local.y, world.z - parent->transform().position().z});
}

float Transform::rotation() const {
    float r = 0;
    for (const Object* o = &owner_; o; o = o->parent()) r += o->transform().localRotation();
    return r;
}

void Transform::worldCorners(Vec2 out[4]) const {
    const Rect r = localRect();
    const Affine2 m = localToWorld();
    // Goes round the rectangle, so neighbouring entries share an edge.
    out[0] = m.apply({r.x, r.y});
    out[1] = m.apply({r.x, r.yMax()});
    out[2] = m.apply({r.xMax(), r.yMax()});
    out[3] = m.apply({r.xMax(), r.y});
}

}  // namespace engine
