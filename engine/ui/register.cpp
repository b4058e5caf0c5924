/*
 * Registers the UI components and ties the UI to a context's frame hooks. installUi() appends its
 * hooks anew on each call, so it is meant to run once per context.
 */
#include "engine/ui/register.h"

#include <memory>

#include "engine/core/context.h"
#include "engine/core/registry.h"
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

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {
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

EventSystem& installUi(Context& context) {
    registerUiComponents(context.registry());
    EventSystem& events = context.setSingle(std::make_shared<EventSystem>(context));
    // The hooks run long after this function returns and hold a bare pointer, so the context must
    // outlive them.
    Context* ctx = &context;
    context.hooks().uiEvents.push_back([ctx] {
        // Layout comes first so that pointer events are matched against this frame's rectangles.
        layoutUi(*ctx);
        if (auto* events = ctx->findSingle<EventSystem>()) events->processFrame();
    });
    auto& render = context.hooks().render;
    // Put at the front so that hooks already in the render stage see finished layout, including
    // changes made since the UI event stage.
    render.insert(render.begin(), [ctx] { layoutUi(*ctx); });
    return events;
}

}  // namespace engine
