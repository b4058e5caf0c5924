#pragma once
// Places the active children of its object one after another, in child
// order: from the top down (vertical) or from the left (horizontal), inside
// the rectangle less the padding, with `spacing` between neighbours. The
// block of children sits in the free space as childAlignment says, and each
// child sits across the free width (or height) the same way.
//
// Children keep their own size unless the group controls it: controlling
// the size across the axis stretches each child to the inner width (or
// height); controlling it along the axis gives every child an equal share
// of the inner height (or width). A placed child is anchored at the
// top-left corner of the group, its pivot where it was.
//
// Layout runs at the start of the UI event stage and of the render stage;
// apply() runs it at once.

#include "engine/core/component.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class LayoutGroup : public Behaviour {
  public:
    int paddingLeft = 0;
    int paddingRight = 0;
    int paddingTop = 0;
    int paddingBottom = 0;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void apply();

  protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool vertical_;
};

}  // namespace engine
