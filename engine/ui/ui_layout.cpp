/*
 * Runs two passes over the context's live lists; groups come second because they place children
 * within rectangles the canvas pass may change.
 */
#include "engine/ui/ui_layout.h"

#include "engine/core/context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/live_canvases.h"

namespace engine {

void layoutUi(Context& context) {
    const LiveCanvases& live = context.single<LiveCanvases>();
    for (Canvas* canvas : live.canvases()) canvas->refresh();
    for (LayoutGroup* group : live.layoutGroups()) group->apply();
}

}  // namespace engine
