#include "engine/core/transform.h"

#include "engine/core/object.h"

namespace engine {

Rect Transform::parentRect() const {
    const Object* parent = owner_.parent();
    if (!parent || !parent->transform().isRect()) return {};
    return parent->transform().localRect();
}

Vec2 Transform::rectSize() const {
    const Rect pr = parentRect();
    const Vec2 stretch = layout_.anchorMax - layout_.anchorMin;
    return {pr.width * stretch.x + layout_.sizeDelta.x,
            pr.height * stretch.y + layout_.sizeDelta.y};
}

void Transform::setRectSize(Vec2 size) {
    const Rect pr = parentRect();
    const Vec2 stretch = layout_.anchorMax - layout_.anchorMin;
    layout_.sizeDelta = {size.x - pr.width * stretch.x, size.y - pr.height * stretch.y};
}

Rect Transform::localRect() const {
    const Vec2 size = rectSize();
    return {-layout_.pivot.x * size.x, -layout_.pivot.y * size.y, size.x, size.y};
}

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
        position_ = p;
        return;
    }
    layout_.anchoredPosition = p.xy() - anchorReference();
    position_.z = p.z;
}

Affine2 Transform::localMatrix() const {
    const Vec3 p = localPosition();
    return Affine2::trs(p.xy(), rotation_, scale_.xy());
}

Affine2 Transform::localToWorld() const {
    const Object* parent = owner_.parent();
    return parent ? parent->transform().localToWorld() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
    const Vec2 xy = localToWorld().apply({0, 0});
    float z = 0;
    for (const Object* o = &owner_; o; o = o->parent()) z += o->transform().localPosition().z;
    return {xy.x, xy.y, z};
}

void Transform::setPosition(Vec3 world) {
    const Object* parent = owner_.parent();
    if (!parent) {
        setLocalPosition(world);
        return;
    }
    const Vec2 local = parent->transform().worldToLocal().apply(world.xy());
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
    out[0] = m.apply({r.x, r.y});
    out[1] = m.apply({r.x, r.yMax()});
    out[2] = m.apply({r.xMax(), r.yMax()});
    out[3] = m.apply({r.xMax(), r.y});
}

}  // namespace engine
