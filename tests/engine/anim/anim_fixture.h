/*
 * Gives animation tests a context with in-memory sources for pictures and animation data. The
 * constructor installs the animation part and connects both sources; a test then changes the
 * tables, makes an armature, steps time with frames() and looks at what is shown. The sources read
 * the tables when they are asked, so a change counts only if it comes before the lookup it should
 * affect.
 */
#pragma once
// A context whose armatures read animation data from a table in memory and
// whose pictures are small generated sprites: "Cat/<name>_<i>" exists for
// every frame the table names unless the test removes it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/anim_sources.h"
#include "engine/anim/armature.h"
#include "engine/anim/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine::testing {

constexpr double kFrame = 1.0 / 60.0;

class AnimTest : public ::testing::Test {
  protected:
    AnimTest() {
        context.log().setEchoToStderr(false);
        anim::install(context);
        connectAnimSources(
            context,
            [this](const std::string& path) -> SpriteRef {
                if (missingPictures.count(path)) return nullptr;
                auto sprite = std::make_shared<Sprite>();
                sprite->path = path;
                sprite->bitmap = bitmap;
                // 40 x 20 pixels at 10 per unit make a picture of 4 x 2 units, with the pivot in
                // the middle of its bottom edge.
                sprite->region = {0, 0, 40, 20};
                sprite->pivot = {0.5f, 0.0f};
                sprite->pixelsPerUnit = 10;
                return sprite;
            },
            [this](const std::string& path) -> std::optional<nlohmann::json> {
                // Counted before the lookup, so requests for a path without data are counted too.
                ++loads[path];
                auto it = data.find(path);
                if (it == data.end()) return std::nullopt;
                return it->second;
            });
        // 4 frames at 4 fps: one second per cycle, a new frame every 15 frames.
        data["Cat/anim"] = nlohmann::json::parse(R"({
            "fps": 4,
            "animations": {
                "zou": {"frames": ["Cat/zou_0", "Cat/zou_1", "Cat/zou_2", "Cat/zou_3"], "loop": true},
                "hd": {"frames": ["Cat/hd_0", "Cat/hd_1"], "fps": 2, "loop": true},
                "hd_1": {"frames": ["Cat/hd_1_0", "Cat/hd_1_1"], "fps": 2, "loop": false},
                "huanhu": {"frames": ["Cat/huanhu_0", "Cat/huanhu_1"], "fps": 8, "playTimes": 3}
            }})");
    }

    Armature& makeArmature(Object& object, const std::string& dataPath = "Cat/anim") {
        auto& armature = object.addComponent<Armature>();
        armature.setAnimationData(dataPath);
        return armature;
    }
    void frames(int n) {
        // Each step is 1/60 second, so frames(15) advances a quarter of a second, which is one
        // picture of "zou".
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
    std::string shown(Armature& armature) {
        SpriteRef s = armature.currentSprite();
        // An empty string means that no picture is shown at the moment.
        return s ? s->path : "";
    }

    // One bitmap is shared by all the sprites, so a test can recognise it in a drawn quad by its
    // pointer.
    std::shared_ptr<Bitmap> bitmap = std::make_shared<Bitmap>(Bitmap{40, 20, {}});
    std::map<std::string, nlohmann::json> data;
    std::set<std::string> missingPictures;
    std::map<std::string, int> loads;
    // Declared last so that it is destroyed first: the sources it was given refer to the tables
    // above through `this`.
    Context context;
};

}  // namespace engine::testing
