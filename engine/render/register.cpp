/*
 * Sets up rendering for a context: component registration, one RenderSystem single, and a hook
 * that draws a frame whenever the render hooks run.
 */
#include "engine/render/register.h"

#include "engine/core/context.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>();
    registry.add<SpriteRenderer>();
}

RenderSystem& installRender(Context& context, RenderBackend& backend) {
    // Returning here keeps a second hook from being added, which would draw every frame twice.
    if (auto* existing = context.findSingle<RenderSystem>()) {
        existing->setBackend(backend);
        return *existing;
    }
    registerRenderComponents(context.registry());
    auto& system = context.setSingle(std::make_shared<RenderSystem>(context, backend));
    // Looks the single up on each call, so nothing is drawn if it is gone.
    context.hooks().render.push_back([&context] {
        if (auto* s = context.findSingle<RenderSystem>()) s->renderFrame();
    });
    return system;
}

}  // namespace engine
