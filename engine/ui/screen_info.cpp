/*
 * Takes the render system's screen size if both sides are positive, and otherwise the size stored
 * in the context.
 */
#include "engine/ui/screen_info.h"

#include "engine/core/context.h"
#include "engine/render/render_system.h"

namespace engine {

Vec2 ScreenInfo::current(Context& context) {
    if (auto* render = context.findSingle<RenderSystem>()) {
        const Vec2 size = render->screenSize();
        if (size.x > 0 && size.y > 0) return size;
    }
    return context.single<ScreenInfo>().size;
}

}  // namespace engine
