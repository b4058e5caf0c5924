/*
 * Hands the group's settings to a field visitor, each under its name.
 */
#include "engine/ui/canvas_group.h"

namespace engine {

void CanvasGroup::visitFields(FieldVisitor& v) {
    v.visit("alpha", alpha);
    v.visit("interactable", interactable);
    v.visit("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
