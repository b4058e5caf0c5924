#include "app/engine_modules.h"

#include <optional>
#include <string>

#include "app/showcase_controller.h"
#include "engine/anim/anim_sources.h"
#include "engine/anim/install.h"
#include "engine/audio/audio_codec.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/install.h"
#include "engine/core/context.h"
#include "engine/fx/install.h"
#include "engine/input/install.h"
#include "engine/physics/install.h"
#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/tween/install.h"
#include "engine/ui/install.h"

namespace app {

namespace {

// The engine modules in layer order; each registers its components and
// hooks its frame stages once.
constexpr void (*kEngineModules[])(engine::Context&) = {
    engine::input::install,   engine::render::install, engine::ui::install, engine::audio::install,
    engine::physics::install, engine::anim::install,   engine::fx::install, engine::tween::install,
};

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
    engine::connectAnimSources(context, resources);
}

}  // namespace

void installEngineModules(engine::Context& context, engine::RenderBackend& backend,
                          engine::Resources& resources, SoundOutput sound) {
    for (auto install : kEngineModules) install(context);
    engine::attachRenderBackend(context, backend);
    if (sound == SoundOutput::Device) engine::openAudioDevice(context);
    // The showcase scene's own behaviour, so the engine can be shown without the game.
    context.registry().add<ShowcaseController>();
    connectResources(context, resources);
}

}  // namespace app
