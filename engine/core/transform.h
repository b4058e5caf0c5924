#pragma once
// The one transform of a scene object. Plain objects have a local position,
// a rotation about z (degrees) and a scale. UI objects also carry a
// rectangle (anchor min/max, pivot, anchored position, size) laid out inside
// the parent's rectangle; for them the local position follows from the layout.
//
// The rectangle, the local matrix and the world matrix are kept from one
// read to the next: most objects stand still from frame to frame, and a UI
// rectangle depends on every rectangle above it. Every change marks the
// object and all below it as changed (an object marked changed has all its
// children marked too, so the walk stops at one already marked); the next
// read works them out again, its parent first.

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
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s);

    // World placement (z is summed along the parent chain).
    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    Affine2 localToWorld() const;
    Affine2 worldToLocal() const { return localToWorld().inverse(); }
    Affine2 localMatrix() const;

    // Rectangle layout (UI objects only; isRect() false otherwise).
    bool isRect() const { return isRect_; }
    void makeRect();
    const RectLayout& layout() const { return layout_; }
    void setLayout(const RectLayout& l);
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    Vec2 anchoredPosition() const { return layout_.anchoredPosition; }
    void setSizeDelta(Vec2 v);
    Vec2 sizeDelta() const { return layout_.sizeDelta; }
    // Size of the rectangle after stretching between the anchors.
    Vec2 rectSize() const;
    void setRectSize(Vec2 size);
    // The rectangle in the object's own space (pivot at the origin).
    Rect localRect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec2 out[4]) const;

    // The owner has a new parent (Object calls this).
    void parentChanged() { changed(); }

  private:
    const Transform* parentTransform() const;
    Rect parentRect() const;
    Vec2 anchorReference() const;  // where the pivot sits with a zero anchored position
    // Marks this transform and all below it for working out again.
    void changed();
    // Works out the kept rectangle and matrices again if they are marked.
    void refresh() const;

    Object& owner_;
    Vec3 position_{};
    float rotation_ = 0;
    Vec3 scale_{1, 1, 1};
    bool isRect_ = false;
    RectLayout layout_{};

    // Kept from the last read; valid while changed_ is false.
    mutable bool changed_ = true;
    mutable Rect rect_{};
    mutable Affine2 matrix_{};
    mutable Affine2 world_{};
};

}  // namespace engine
