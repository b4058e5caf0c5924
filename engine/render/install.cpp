/*
 * Registers the two component types and a render hook that looks the RenderSystem up on each call,
 * so one made after install is found too.
 */
#include "engine/render/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine::render {

void install(Context& context) {
    // Another hook would render each frame again.
    if (!firstInstall(context, "engine/render")) return;
    context.registry().add<Camera>();
    context.registry().add<SpriteRenderer>();
    context.hooks().render.push_back([&context] {
        if (auto* system = context.findSingle<RenderSystem>()) system->renderFrame();
    });
}

}  // namespace engine::render
