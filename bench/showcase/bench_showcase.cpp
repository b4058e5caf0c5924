// Frame cost of a showcase-like scene scaled up: 1,000 UI images on a world
// canvas under an orthographic camera, an overlay canvas with text and a
// button, and 200 colliders (triggers on moving bodies among solid ones),
// redrawn whole every frame (the first picture moves by a pixel each frame),
// run as whole frames (input, physics steps, UI events, update, tweens,
// render) with the headless backend at 1280 x 720. The reference is the
// same 1,000 pictures copied straight to an SDL software renderer of the
// same size, measured interleaved in the same run because the host's speed
// drifts. Back to back first, then each frame begun on a 1/60 s tick as in a
// window. Prints medians, p10-p90 and the ratio.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/install.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/headless_backend.h"
#include "engine/render/image_codec.h"
#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "engine/resources/install.h"
#include "engine/resources/resources.h"
#include "engine/tween/install.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/install.h"
#include "engine/ui/text.h"
#include "bench/support/frame_pacer.h"
#include "bench/support/sample_stats.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Stats;
using bench::statsOf;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kImages = 1000, kColliders = 200, kRounds = 60, kWarmUp = 10;
const char* const kPictures[] = {
    "Sprite/Game/草地格", "Buildings/1x1/住房",       "Buildings/1x1/学校", "Sprite/水/单水",
    "Buildings/1x1/风车", "Tiles/Road/小马路/四岔路", "Buildings/1x1/医院", "Buildings/1x1/花园"};

// Where picture i of the scene sits, in screen pixels (top-left of its copy).
SDL_Point placeOf(int i) { return {(i * 37) % (kWidth - 128), (i * 53) % (kHeight - 168)}; }

struct Showcase {
    engine::Context context{7};
    engine::HeadlessBackend backend{kWidth, kHeight, context.log()};
    engine::Object* first = nullptr;  // the picture drawn first

    // The first picture one pixel right on odd frames: every frame differs
    // from the one before from its first picture on, so every picture is
    // drawn every frame (a still frame would be taken from the frame before).
    void nudge(int frame) {
        engine::RectLayout layout = first->transform().layout();
        layout.anchoredPosition.x = float(placeOf(0).x + frame % 2);
        first->transform().setLayout(layout);
    }

    Showcase() {
        context.log().setEchoToStderr(false);
        auto& resources = engine::resources::install(context, TOWN_ASSET_DIR);
        engine::render::install(context);
        engine::attachRenderBackend(context, backend);
        engine::ui::install(context);
        engine::physics::install(context);
        engine::tween::install(context);

        engine::Object& cameraObject = engine::Object::createRoot(context, "Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setLocalPosition({kWidth / 200.0f, kHeight / 200.0f, -10});
        cameraObject.addComponent<engine::Camera>().orthographicSize = kHeight / 200.0f;

        // World canvas of 100 canvas units per world unit under a camera of 100
        // pixels per unit: a picture sized to its pixels is copied 1:1.
        engine::Object& world = engine::Object::createRoot(context, "World");
        world.transform().makeRect();
        // A canvas added by code wakes as an overlay: its world placement comes after.
        world.addComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
        world.transform().setLayout({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {kWidth, kHeight}});
        world.transform().setLocalScale({0.01f, 0.01f, 1});
        world.transform().setLocalPosition({0, 0, 0});
        for (int i = 0; i < kImages; ++i) {
            engine::Object& o = world.createChild("image" + std::to_string(i));
            if (i == 0) first = &o;
            o.transform().makeRect();
            auto& image = o.addComponent<engine::Image>();
            image.sprite = resources.sprite(kPictures[i % std::size(kPictures)]);
            image.raycastTarget = false;
            const SDL_Point p = placeOf(i);
            const engine::Vec2 size = image.sprite->pixelSize();
            o.transform().setLayout(
                {{0, 0}, {0, 0}, {0, 0}, {float(p.x), float(kHeight - p.y - size.y)}, size});
        }
        for (int i = 0; i < kColliders; ++i) {
            engine::Object& o = engine::Object::createRoot(context, "collider" + std::to_string(i));
            o.transform().setLocalPosition({(i % 20) * 0.6f, (i / 20) * 0.7f, 0});
            auto& box = o.addComponent<engine::BoxCollider>();
            box.size = {0.5f, 0.5f};
            box.isTrigger = i % 2 == 0;
            if (i % 4 == 0) {
                o.addComponent<engine::Rigidbody>().bodyType = engine::BodyType::Kinematic;
                context.single<engine::TweenManager>()
                    .localMoveX(o, o.transform().localPosition().x + 1.5f, 1.0f)
                    .loops(-1, engine::LoopType::Yoyo);
            }
        }
        engine::Object& overlay = engine::Object::createRoot(context, "Canvas");
        overlay.transform().makeRect();
        overlay.addComponent<engine::Canvas>();
        engine::Object& title = overlay.createChild("Title");
        title.transform().makeRect();
        title.transform().setLayout({{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {900, 80}});
        auto& text = title.addComponent<engine::Text>();
        text.text = "小小城镇 Tiny Town";
        text.fontSize = 56;
    }
};

struct RawSdl {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_Rect> sizes;

    explicit RawSdl(engine::Resources& resources) {
        for (const char* path : kPictures) {
            auto sprite = resources.sprite(path);
            const auto& b = *sprite->bitmap;
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STATIC, b.width, b.height);
            SDL_UpdateTexture(t, nullptr, b.pixels.data(), b.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures.push_back(t);
            sizes.push_back({0, 0, b.width, b.height});
        }
    }
    ~RawSdl() {
        for (auto* t : textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void frame(int number) {
        SDL_SetRenderDrawColor(renderer, 190, 230, 255, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kImages; ++i) {
            const size_t k = i % textures.size();
            const SDL_Point p = placeOf(i);
            SDL_Rect dst{p.x + (i == 0 ? number % 2 : 0), p.y, sizes[k].w, sizes[k].h};
            SDL_RenderCopy(renderer, textures[k], nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
    }
};

double millis(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Series {
    std::vector<double> scene, reference, ratios;
};

// Frames of the showcase, each followed by its reference; with `pacer` on,
// each showcase frame begins on a 1/60 s tick.
Series measure(Showcase& showcase, RawSdl& raw, bench::FramePacer& pacer) {
    Series out;
    for (int round = 0; round < kWarmUp + kRounds; ++round) {
        showcase.nudge(round);
        pacer.wait();
        const auto a = Clock::now();
        showcase.context.runFrame(1.0 / 60.0);
        const auto b = Clock::now();
        raw.frame(round);
        const auto c = Clock::now();
        if (round < kWarmUp) continue;
        out.scene.push_back(millis(a, b));
        out.reference.push_back(millis(b, c));
        out.ratios.push_back(millis(a, b) / millis(b, c));
    }
    return out;
}

void report(const char* heading, const Series& series) {
    const Stats s = statsOf(series.scene), r = statsOf(series.reference),
                q = statsOf(series.ratios);
    std::printf("%s\n", heading);
    std::printf(
        "  showcase frame (1,000 images, 200 colliders, text): %.2f ms (p10 %.2f, p90 %.2f) = "
        "%.2f of 60 Hz\n",
        s.median, s.p10, s.p90, s.median * 60 / 1000);
    std::printf(
        "  raw SDL, the same 1,000 copies:                     %.2f ms (p10 %.2f, p90 %.2f)\n",
        r.median, r.p10, r.p90);
    std::printf("  ratio frame / raw: %.2f (p10 %.2f, p90 %.2f; goal <= 1.5)\n", q.median, q.p10,
                q.p90);
}

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    Showcase showcase;
    RawSdl raw(*showcase.context.findSingle<engine::Resources>());
    bench::FramePacer pacer;
    const Series backToBack = measure(showcase, raw, pacer);
    pacer.setPaced(true);
    const Series paced = measure(showcase, raw, pacer);
    // With a file name, the last showcase frame is saved to look at.
    if (argc > 1) {
        const auto png =
            engine::encodePng(showcase.context.findSingle<engine::RenderSystem>()->readPixels());
        std::ofstream(argv[1], std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    report("frames back to back", backToBack);
    report("frames paced at 60 Hz (each begun on a 1/60 s tick)", paced);
    std::printf("calls of the last frame taken from the frame before: %zu; copies blended by the "
                "engine so far: %llu\n",
                showcase.backend.reusedCalls(),
                static_cast<unsigned long long>(showcase.backend.ownBlends()));
    SDL_Quit();
    return 0;
}
