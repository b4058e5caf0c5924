#pragma once
// A world for the parent area: the screen world (input, UI, tweens, an
// asset folder and a data folder) with the parent area's behaviours and the
// repository's hand-written layouts copied into its asset folder.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/parent/install.h"
#include "tests/game/screen/screen_world.h"

namespace town::testing {

class ParentWorld : public ScreenWorld {
  public:
    explicit ParentWorld(engine::SystemLanguage language = engine::SystemLanguage::English)
        : ScreenWorld(engine::DeviceProfile::Desktop, language) {
        town::parent::install(context);
        const std::filesystem::path source =
            std::filesystem::path(TOWN_SOURCE_DIR) / "assets" / "layouts";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            assets.write(std::filesystem::relative(entry.path(), source).string(),
                         std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }

    // Presses the button on `object` in a frame's UI event stage, as a tap would.
    void press(engine::Object& object) {
        engine::Handle<engine::Object> target(&object);
        during([target] {
            if (engine::Object* o = target.get()) o->getComponent<engine::Button>()->press();
        });
    }
};

}  // namespace town::testing
