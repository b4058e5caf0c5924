/*
 * Sets up the UI for a context: registers its component types, stores the event system and hooks
 * layout and pointer handling into the frame. The firstInstall check comes before all of it, so a
 * repeated call does not add the hooks twice.
 */
#include "engine/ui/install.h"

#include <memory>

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_screen_root.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine::ui {

namespace {

void addComponents(ComponentRegistry& registry) {
    registry.add<Canvas>();
    registry.add<CanvasScreenRoot>();
    registry.add<CanvasScaler>();
    registry.add<CanvasGroup>();
    registry.add<GraphicRaycaster>();
    registry.add<Image>();
    registry.add<RawImage>();
    registry.add<Text>();
    registry.add<Mask>();
    registry.add<RectMask2D>();
    registry.add<Button>();
    registry.add<ScrollRect>();
    registry.add<VerticalLayoutGroup>();
    registry.add<HorizontalLayoutGroup>();
}

}  // namespace

void install(Context& context) {
    if (!firstInstall(context, "engine/ui")) return;
    addComponents(context.registry());
    context.setSingle(std::make_shared<EventSystem>(context));
    // Layout runs first so that the raycasts see current rectangles. The event system is looked up
    // on each run, so the hook copes with its absence.
    context.hooks().uiEvents.push_back([&context] {
        layoutUi(context);
        if (auto* events = context.findSingle<EventSystem>()) events->processFrame();
    });
    auto& render = context.hooks().render;
    // Placed at the front so that layout precedes the render hooks already there, picking up
    // changes made since the event stage.
    render.insert(render.begin(), [&context] { layoutUi(context); });
}

}  // namespace engine::ui
