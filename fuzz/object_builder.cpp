// Template and scene JSON through the object builder, with the engine's UI
// and rendering components registered: any document builds what it can and
// logs the rest, and one frame runs over what was built.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/headless_backend.h"
#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "engine/resources/install.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"
#include "engine/ui/install.h"

namespace {

struct World {
    engine::Context context;
    engine::HeadlessBackend backend{64, 48, context.log()};
    World() {
        context.log().setEchoToStderr(false);
        engine::render::install(context);
        engine::attachRenderBackend(context, backend);
        engine::ui::install(context);
        // No asset folder: nested templates and pictures are simply not found.
        engine::resources::install(context, std::filesystem::temp_directory_path() / "no-assets");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    engine::Context& context = world.context;
    auto tree = nlohmann::json::parse(data, data + size, nullptr, false);
    if (tree.is_discarded()) return 0;
    const engine::Template document{"Fuzz/input", std::move(tree)};
    if (document.tree.is_object() && document.tree.contains("roots")) {
        engine::buildScene(context, document);
    } else {
        engine::instantiateTemplate(context, document, nullptr);
    }
    context.runFrame(1.0 / 60);
    context.scenes().clear();
    context.log().drain();
    return 0;
}
