#include "engine/ui/ui_layout.h"

#include "engine/core/context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_registry.h"

namespace engine {

void layoutUi(Context& context) {
    const UiRegistry& registry = context.single<UiRegistry>();
    for (Canvas* canvas : registry.canvases()) canvas->refresh();
    for (LayoutGroup* group : registry.layoutGroups()) group->apply();
}

}  // namespace engine
