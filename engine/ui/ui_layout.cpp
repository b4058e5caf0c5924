#include "engine/ui/ui_layout.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"

namespace engine {

void layoutUi(Context& context) {
    const auto roots = context.scenes().roots();
    for (Object* root : roots) {
        for (Canvas* canvas : root->getComponentsInChildren<Canvas>()) canvas->refresh();
    }
    for (Object* root : roots) {
        for (LayoutGroup* group : root->getComponentsInChildren<LayoutGroup>()) group->apply();
    }
}

}  // namespace engine
