#include "app/engine_modules.h"

#include <optional>
#include <string>

#include "app/showcase_controller.h"
#include "engine/anim/install.h"
#include "engine/anim/register.h"
#include "engine/audio/audio_codec.h"
#include "engine/audio/register.h"
#include "engine/core/context.h"
#include "engine/fx/register.h"
#include "engine/input/install.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/resources/resources.h"
#include "engine/tween/install.h"
#include "engine/ui/register.h"

namespace app {

namespace {

void connectResources(engine::Context& context, engine::Resources& resources) {
    engine::Log& log = context.log();
    resources.setClipDecoder(
        [&log](const std::vector<std::uint8_t>& bytes, const std::string& path) {
            std::string problem;
            auto clip = engine::decodeAudio(bytes, path, &problem);
            // A clip that decoded only in part still plays; say what is missing.
            if (clip && !problem.empty()) log.warning("Audio clip " + path + ": " + problem);
            return engine::ClipRef(clip);
        });
    engine::installAnim(context, resources);
}

}  // namespace

void installEngineModules(engine::Context& context, engine::RenderBackend& backend,
                          engine::Resources& resources, SoundOutput sound) {
    engine::ComponentRegistry& registry = context.registry();
    engine::installInput(context);
    engine::registerRenderComponents(registry);
    engine::installRender(context, backend);
    engine::registerUiComponents(registry);
    engine::installUi(context);
    engine::registerAudioComponents(registry);
    engine::installAudio(context, sound == SoundOutput::Device ? engine::AudioBackendKind::Device
                                                               : engine::AudioBackendKind::Virtual);
    engine::registerPhysicsComponents(registry);
    engine::installPhysics(context);
    engine::registerAnimComponents(registry);
    engine::registerFxComponents(registry);
    engine::installTweens(context);
    // The showcase scene's own behaviour, so the engine can be shown without the game.
    registry.add<ShowcaseController>();
    connectResources(context, resources);
}

}  // namespace app
