/*
 * Sizes and places the active rect children of an object, in child order, by writing their
 * anchors, size and anchored position. All of this happens in apply(), which recomputes everything
 * from the fields and the current rectangles and keeps nothing between calls. Enabling and
 * disabling only list the group in the context's LiveCanvases or take it out.
 */
#include "engine/ui/layout_group.h"

#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/live_canvases.h"

namespace engine {

void LayoutGroup::visitFields(FieldVisitor& v) {
    v.visit("paddingLeft", paddingLeft);
    v.visit("paddingRight", paddingRight);
    v.visit("paddingTop", paddingTop);
    v.visit("paddingBottom", paddingBottom);
    v.visit("spacing", spacing);
    v.visit("childAlignment", childAlignment);
    v.visit("childControlWidth", childControlWidth);
    v.visit("childControlHeight", childControlHeight);
}

void LayoutGroup::onEnable() { context().single<LiveCanvases>().add(*this); }

void LayoutGroup::onDisable() { context().single<LiveCanvases>().remove(*this); }

// Works in "along/across" terms: along is down for a vertical group and
// right for a horizontal one; positions are measured from the inner
// rectangle's top-left corner, growing along and across.
void LayoutGroup::apply() {
    if (!isActiveAndEnabled()) return;
    std::vector<Transform*> children;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        Object& child = *object().child(i);
        // Skipped children take no slot: they add no gap and don't reduce the share of the others.
        if (child.activeSelf() && child.transform().isRect())
            children.push_back(&child.transform());
    }
    if (children.empty()) return;

    const Vec2 size = transform().rectSize();
    const Vec2 inner{size.x - paddingLeft - paddingRight, size.y - paddingTop - paddingBottom};
    const float innerAlong = vertical_ ? inner.y : inner.x;
    const float innerAcross = vertical_ ? inner.x : inner.y;
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    // The list is not empty here, so size() - 1 cannot wrap. For an inner height of 110, spacing
    // 10 and three children, gaps is 20 and share is 30.
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    const float share = (innerAlong - gaps) / static_cast<float>(children.size());

    auto alongOf = [&](Vec2 v) { return vertical_ ? v.y : v.x; };
    auto acrossOf = [&](Vec2 v) { return vertical_ ? v.x : v.y; };
    for (Transform* t : children) {
        Vec2 childSize = t->rectSize();
        if (controlAlong) (vertical_ ? childSize.y : childSize.x) = share;
        if (controlAcross) (vertical_ ? childSize.x : childSize.y) = innerAcross;
        // With both anchors on one point the size delta is the whole size. The size was read
        // above, before this change, because a stretched child's size depends on its anchors.
        t->setAnchorMin({0, 1});
        t->setAnchorMax({0, 1});
        t->setSizeDelta(childSize);
    }
    float total = gaps;
    for (Transform* t : children) total += alongOf(t->rectSize());

    // Fractions of the free space before the block (along) and before each
    // child (across), measured from the top-left.
    const Vec2 fraction = anchorFraction(childAlignment);
    // fraction.y counts from the bottom while along runs down, hence the flip. With 200 inside, a
    // total of 120 and a middle alignment, the block starts 40 in; a total of 240 starts it at
    // -20, overhanging both ends equally.
    const float alongStart = (innerAlong - total) * (vertical_ ? 1 - fraction.y : fraction.x);
    const float acrossFraction = vertical_ ? fraction.x : 1 - fraction.y;

    float along = alongStart;
    for (Transform* t : children) {
        const Vec2 childSize = t->rectSize();
        const float across = (innerAcross - acrossOf(childSize)) * acrossFraction;
        const Vec2 pivot = t->layout().pivot;
        const float left = paddingLeft + (vertical_ ? across : along);
        const float top = paddingTop + (vertical_ ? along : across);
        // The anchored position is that of the pivot, with y growing upwards from the top-left
        // anchor. A child 40 high at top 10 with pivot.y 0.5 gets y = -30.
        t->setAnchoredPosition(
            {left + childSize.x * pivot.x, -(top + childSize.y * (1 - pivot.y))});
        along += alongOf(childSize) + spacing;
    }
}

}  // namespace engine
