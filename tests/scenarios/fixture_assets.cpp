/*
 * Writes a tiny asset folder to disk, one scene as JSON and one PNG encoded from a bitmap filled
 * in memory. The two are tied by path: the Ball names Sprite/Test/dot, which must match the
 * picture's place in the folder without its .png.
 */
#include "fixture_assets.h"

#include <fstream>

#include "engine/core/assets.h"
#include "engine/render/image_codec.h"

namespace engine::testing {

namespace {

// The button's centre is the screen's middle plus its offset, y up: (640 + 100, 360 - 50) = (740,
// 310). The camera shows 10 world units over 720 pixels, 72 each, so the Ball is at (640 + 144,
// 360 + 72) = (784, 432).
constexpr const char* kSceneJson = R"({
  "roots": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "orthographicSize": 5 } ] },
    { "name": "Ball", "position": [2, 1, 0],
      "components": [ { "type": "SpriteRenderer", "sprite": "Sprite/Test/dot" } ] },
    { "name": "Canvas", "rect": {},
      "components": [ { "type": "Canvas" }, { "type": "GraphicRaycaster" } ],
      "children": [
        { "name": "Play Button",
          "rect": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                    "anchoredPosition": [100, -50], "size": [200, 100] },
          "components": [ { "type": "Image", "color": [1, 0.5, 0, 1] },
                          { "type": "Button" } ],
          "children": [
            { "name": "Label",
              "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
              "components": [ { "type": "Text", "text": "Play 开始", "raycastTarget": false } ] }
          ] },
        { "name": "Panel", "active": false,
          "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
          "components": [ { "type": "Image" } ] }
      ] }
  ]
}
)";

}  // namespace

void writeFixtureAssets(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "Scenes");
    std::filesystem::create_directories(folder / "Sprite" / "Test");
    std::ofstream(folder / "Scenes" / (std::string(kFixtureScene) + ".json")) << kSceneJson;

    Bitmap dot;
    dot.width = dot.height = 4;
    // 4 x 4 pixels of four bytes, all 255: opaque white.
    dot.pixels.assign(4 * 4 * 4, 255);
    const auto png = encodePng(dot);
    // Binary mode keeps newline bytes in the PNG from being translated on Windows. The temporary
    // stream closes as the statement ends, so the file is flushed before the function returns.
    std::ofstream(folder / "Sprite" / "Test" / "dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace engine::testing
