#pragma once
// The one transform of a scene object. Plain objects have a local position,
// a rotation about z (degrees) and a scale. UI objects also carry a
// rectangle (anchor min/max, pivot, anchored position, size) laid out inside
// the parent's rectangle; for them the local position follows from the layout.

#include "engine/core/math.h"

namespace engine {

class Object;

struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
};

class Transform {
  public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Local placement relative to the parent.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    float localRotation() const { return rotation_; }
    void setLocalRotation(float degrees) { rotation_ = degrees; }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }

    // World placement (z is summed along the parent chain).
    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    Affine2 localToWorld() const;
    Affine2 worldToLocal() const { return localToWorld().inverse(); }
    Affine2 localMatrix() const;

    // Rectangle layout (UI objects only; isRect() false otherwise).
    bool isRect() const { return isRect_; }
    void makeRect() { isRect_ = true; }
    const RectLayout& layout() const { return layout_; }
    void setLayout(const RectLayout& l) { layout_ = l; }
    void setAnchorMin(Vec2 v) { layout_.anchorMin = v; }
    void setAnchorMax(Vec2 v) { layout_.anchorMax = v; }
    void setPivot(Vec2 v) { layout_.pivot = v; }
    void setAnchoredPosition(Vec2 v) { layout_.anchoredPosition = v; }
    Vec2 anchoredPosition() const { return layout_.anchoredPosition; }
    void setSizeDelta(Vec2 v) { layout_.sizeDelta = v; }
    Vec2 sizeDelta() const { return layout_.sizeDelta; }
    // Size of the rectangle after stretching between the anchors.
    Vec2 rectSize() const;
    void setRectSize(Vec2 size);
    // The rectangle in the object's own space (pivot at the origin).
    Rect localRect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec2 out[4]) const;

  private:
    Rect parentRect() const;
    Vec2 anchorReference() const;  // where the pivot sits with a zero anchored position

    Object& owner_;
    Vec3 position_{};
    float rotation_ = 0;
    Vec3 scale_{1, 1, 1};
    bool isRect_ = false;
    RectLayout layout_{};
};

}  // namespace engine
