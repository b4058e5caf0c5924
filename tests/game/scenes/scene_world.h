#pragma once
// A world for the app's scenes: the screen world (input, UI, tweens, audio,
// a store) with the animation module and the behaviours of every subsystem
// the scenes name. Its assets are the hand-written layouts of the repository
// copied into its own folder (pictures the layouts name are absent, logged
// and left out; tests write what else they need), or the generated runtime
// asset folder when one is given. Scenes load by name as in the app.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/anim/anim_sources.h"
#include "engine/anim/install.h"
#include "engine/fx/install.h"
#include "engine/render/install.h"
#include "engine/resources/object_builder.h"
#include "engine/ui/button.h"
#include "game/ads/install.h"
#include "game/audio/install.h"
#include "game/core/install.h"
#include "game/life/install.h"
#include "game/map/install.h"
#include "game/parent/install.h"
#include "game/photo/install.h"
#include "game/scenes/install.h"
#include "game/screen/install.h"
#include "game/tiles/install.h"
#include "game/tutorial/install.h"
#include "game/undo/install.h"
#include "tests/game/screen/screen_world.h"

namespace town::testing {

class SceneWorld : public ScreenWorld {
  public:
    explicit SceneWorld(engine::DeviceProfile profile = engine::DeviceProfile::Desktop,
                        engine::SystemLanguage language = engine::SystemLanguage::English,
                        const std::filesystem::path& assetRoot = {})
        : ScreenWorld(profile, language, assetRoot) {
        engine::anim::install(context);
        engine::render::install(context);
        engine::fx::install(context);
        town::audio::install(context);
        town::core::install(context);
        town::map::install(context);
        town::tiles::install(context);
        town::life::install(context);
        town::ads::install(context);
        town::screen::install(context);
        town::scenes::install(context);
        town::parent::install(context);
        town::tutorial::install(context);
        town::photo::install(context);
        town::undo::install(context);
        auto& resources = *context.findSingle<engine::Resources>();
        engine::connectAnimSources(context, resources);
        if (assetRoot.empty()) copyLayouts();
        buildScene = [this](const std::string& name) {
            auto scene = context.findSingle<engine::Resources>()->objectTemplate("Scenes/" + name);
            if (scene) engine::buildScene(context, *scene);
        };
    }

    // Opens a scene as the app opens its first one, and runs its start pass.
    void open(const std::string& name) {
        context.scenes().loadSceneNow(name);
        loads.clear();
        frames(1);
    }
    engine::Object& at(const std::string& path) {
        engine::Object* found = context.scenes().find(path);
        if (!found) ADD_FAILURE() << "no object " << path;
        return found ? *found : *context.scenes().roots().front();
    }
    void tap(const std::string& path) {
        during([this, path] { at(path).getComponent<engine::Button>()->press(); });
    }
    int rootsNamed(const std::string& name) {
        int n = 0;
        for (engine::Object* root : context.scenes().roots()) n += root->name() == name;
        return n;
    }

  private:
    void copyLayouts() {
        const std::filesystem::path source =
            std::filesystem::path(TOWN_SOURCE_DIR) / "assets" / "layouts";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            assets.write(std::filesystem::relative(entry.path(), source).string(),
                         std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
};

}  // namespace town::testing
