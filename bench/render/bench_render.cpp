// Render costs at 1280 x 720 with the headless (software) backend, each as a
// ratio against a reference measured in the same run, interleaved round by
// round because the host's speed drifts for seconds at a time:
//   scene:     1,000 sprite renderers (100 kinds of 64 x 64 and 72 x 42
//              pictures with alpha) through the render step, against the same 1,000 copies
//              issued straight to an SDL software renderer;
//   zoom:      the scene at zoom 1.25 and 0.5 against zoom 1 (pre-scaled
//              textures), raw SDL scaled copies at 1.25 for comparison, and
//              a pinch (a new zoom every frame) against a steady zoom;
//   read-back: the frame read back and PNG-encoded, against a memcpy of it
//              (and the encoder against zlib alone deflating the same bytes).
// Medians with p10-p90 are printed.
//
// --window [--software] [--frames N] [--out FILE] opens a window instead,
// draws the scene with a line of text for N frames, reports the frame time
// and saves the frame as read back to FILE.

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/headless_backend.h"
#include "engine/render/image_codec.h"
#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_rasterizer.h"
#include "engine/render/window_backend.h"
#include "bench/support/sample_stats.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Stats;
using bench::statsOf;
using engine::Bitmap;
using engine::Vec2;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSprites = 1000;
constexpr int kWarmUpRounds = 10;
constexpr int kRounds = 120;
constexpr float kOrthographicSize = kHeight / 200.0f;  // 100 pixels per world unit

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print(const char* name, const Stats& s) {
    std::printf("  %-44s %8.3f ms  (p10 %.3f, p90 %.3f)\n", name, s.median, s.p10, s.p90);
}

void printRatio(const char* name, const Stats& a, const Stats& reference, const char* goal) {
    std::printf("  %-44s %8.2fx %s\n", name, a.median / reference.median, goal);
}

// A round building with soft edges, and a slanted ground tile with
// transparent corners: the two kinds of picture a map is made of.
std::shared_ptr<Bitmap> buildingPicture(int variant) {
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = 64;
    b->pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x - 31.5f, y - 31.5f);
            std::uint8_t* p = &b->pixels[(y * 64 + x) * 4];
            p[0] = std::uint8_t(200 - y);
            p[1] = std::uint8_t(80 + x);
            p[2] = std::uint8_t(60 + variant * 3);
            p[3] = std::uint8_t(std::clamp((32 - d) * 64.0f, 0.0f, 255.0f));
        }
    }
    return b;
}

std::shared_ptr<Bitmap> groundPicture(int variant) {
    auto b = std::make_shared<Bitmap>();
    b->width = 72;
    b->height = 42;
    b->pixels.resize(72 * 42 * 4);
    for (int y = 0; y < 42; ++y) {
        for (int x = 0; x < 72; ++x) {
            const float inside = 1 - std::fabs(x - 35.5f) / 36 - std::fabs(y - 20.5f) / 21;
            std::uint8_t* p = &b->pixels[(y * 72 + x) * 4];
            p[0] = std::uint8_t(90 + variant * 3);
            p[1] = std::uint8_t(170 + (x + y) % 20);
            p[2] = 70;
            p[3] = inside > 0 ? 255 : 0;
        }
    }
    return b;
}

engine::SpriteRef spriteOf(std::shared_ptr<Bitmap> bitmap) {
    auto s = std::make_shared<engine::Sprite>();
    s->region = {0, 0, float(bitmap->width), float(bitmap->height)};
    s->bitmap = std::move(bitmap);
    return s;
}

// The pictures of the scene: as many kinds as a map shows, ground tiles and
// buildings alternating.
constexpr int kPictureKinds = 100;

std::shared_ptr<Bitmap> pictureOfKind(int kind) {
    return kind % 2 == 0 ? groundPicture(kind / 2) : buildingPicture(kind / 2);
}

// The benchmark scene: 1,000 sprites at whole-pixel positions spread over
// the frame.
struct Scene {
    explicit Scene(engine::RenderBackend& backend) {
        context.log().setEchoToStderr(false);
        engine::render::install(context);
        system = &engine::attachRenderBackend(context, backend);
        engine::Object& cameraObject = engine::Object::createRoot(context, "Main Camera");
        cameraObject.transform().setLocalPosition({0, 0, -10});
        camera = &cameraObject.addComponent<engine::Camera>();
        camera->orthographicSize = kOrthographicSize;
        camera->backgroundColor = {0.45f, 0.7f, 0.95f, 1};

        std::vector<engine::SpriteRef> pictures;
        for (int kind = 0; kind < kPictureKinds; ++kind)
            pictures.push_back(spriteOf(pictureOfKind(kind)));
        engine::Object& map = engine::Object::createRoot(context, "Map");
        std::mt19937 random(7);
        std::uniform_int_distribution<int> x(-600, 600), y(-330, 330);
        for (int i = 0; i < kSprites; ++i) {
            engine::Object& o = map.createChild("Sprite");
            const Vec2 pixel{float(x(random)), float(y(random))};
            o.transform().setLocalPosition({pixel.x / 100, pixel.y / 100, 0});
            o.addComponent<engine::SpriteRenderer>().sprite = pictures[i % kPictureKinds];
            placements.push_back({i % kPictureKinds, pixel});
        }
    }

    struct Placement {
        int picture;
        Vec2 centre;  // pixels from the frame's centre
    };

    engine::Context context;
    engine::RenderSystem* system = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<Placement> placements;
};

// The same copies issued straight to an SDL software renderer.
class RawSdl {
  public:
    explicit RawSdl(const std::vector<Scene::Placement>& placements) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        for (int kind = 0; kind < kPictureKinds; ++kind) {
            const auto bitmap = pictureOfKind(kind);
            SDL_Texture* texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  bitmap->width, bitmap->height);
            SDL_UpdateTexture(texture, nullptr, bitmap->pixels.data(), bitmap->width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            textures_.push_back(texture);
            sizes_.push_back({bitmap->width, bitmap->height});
        }
        for (const auto& p : placements) copies_.push_back(p);
    }
    ~RawSdl() {
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    void draw(float zoom) {
        SDL_SetRenderDrawColor(renderer_, 115, 178, 242, 255);
        SDL_RenderClear(renderer_);
        for (const auto& c : copies_) {
            const SDL_Point size = sizes_[c.picture];
            const float w = size.x * zoom, h = size.y * zoom;
            const float cx = kWidth / 2.0f + c.centre.x * zoom;
            const float cy = kHeight / 2.0f - c.centre.y * zoom;
            const SDL_Rect dst{int(std::lround(cx - w / 2)), int(std::lround(cy - h / 2)),
                               int(std::lround(w)), int(std::lround(h))};
            SDL_RenderCopy(renderer_, textures_[c.picture], nullptr, &dst);
        }
        SDL_RenderPresent(renderer_);
        SDL_RenderFlush(renderer_);
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    std::vector<SDL_Point> sizes_;
    std::vector<Scene::Placement> copies_;
};

// Runs the named measurements in rotating order, round by round.
std::vector<Stats> interleaved(const std::vector<std::function<void()>>& runs) {
    std::vector<std::vector<double>> samples(runs.size());
    for (int round = 0; round < kWarmUpRounds + kRounds; ++round) {
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const std::size_t i = (k + round) % runs.size();
            const double ms = millisecondsOf(runs[i]);
            if (round >= kWarmUpRounds) samples[i].push_back(ms);
        }
    }
    std::vector<Stats> out;
    for (auto& s : samples) out.push_back(statsOf(std::move(s)));
    return out;
}

int runHeadless() {
    engine::Log quiet;
    quiet.setEchoToStderr(false);
    engine::HeadlessBackend backend(kWidth, kHeight, quiet);
    Scene scene(backend);
    RawSdl raw(scene.placements);
    const auto frameAt = [&](float zoom) {
        return [&scene, zoom] {
            scene.camera->orthographicSize = kOrthographicSize / zoom;
            scene.system->renderFrame();
        };
    };
    std::printf("bench_render: %d sprites at %dx%d, %s renderer, %d rounds\n", kSprites, kWidth,
                kHeight, backend.rendererName().c_str(), kRounds);

    // A pinch: every frame a zoom 1 % away (1.05 .. 1.45), so most pictures
    // are resampled again; against a steady zoom of 1.25.
    int pinchStep = 0;
    const auto pinchFrame = [&] {
        const float zoom = 1.05f + 0.01f * float(++pinchStep % 40);
        scene.camera->orthographicSize = kOrthographicSize / zoom;
        scene.system->renderFrame();
    };
    const auto frames = interleaved({frameAt(1), [&] { raw.draw(1); }, frameAt(1.25f),
                                     frameAt(0.5f), [&] { raw.draw(1.25f); }, pinchFrame});
    std::printf("frame\n");
    print("render step, 1,000 sprites", frames[0]);
    print("SDL_RenderCopy x 1,000 (reference)", frames[1]);
    printRatio("render step / SDL copies", frames[0], frames[1], "(goal <= 1.5x)");
    std::printf("zoom\n");
    print("render step at zoom 1.25", frames[2]);
    print("render step at zoom 0.5", frames[3]);
    print("raw SDL scaled copies at zoom 1.25", frames[4]);
    printRatio("zoom 1.25 / zoom 1", frames[2], frames[0], "(goal <= 2x)");
    printRatio("zoom 0.5 / zoom 1", frames[3], frames[0], "(goal <= 2x)");
    printRatio("raw SDL scaled 1.25 / raw SDL 1:1", frames[4], frames[1],
               "(why pictures are pre-scaled)");
    print("pinch: a new zoom every frame", frames[5]);
    printRatio("pinch / steady zoom 1.25", frames[5], frames[2], "(resampling every picture)");

    // Read-back and PNG encoding of the frame the scene draws.
    scene.camera->orthographicSize = kOrthographicSize;
    scene.system->renderFrame();
    Bitmap lastFrame = scene.system->readPixels();
    std::vector<std::uint8_t> copy(lastFrame.pixels.size());
    std::vector<Bytef> deflated(compressBound(uLong(copy.size())));
    std::size_t pngBytes = 0;
    const auto io = interleaved({
        [&] { lastFrame = scene.system->readPixels(); },
        [&] { pngBytes = engine::encodePng(lastFrame).size(); },
        [&] { std::memcpy(copy.data(), lastFrame.pixels.data(), copy.size()); },
        [&] {
            uLongf size = uLongf(deflated.size());
            compress2(deflated.data(), &size, lastFrame.pixels.data(), uLong(copy.size()), 1);
        },
    });
    std::printf("read-back (1280x720 RGBA, %zu bytes; PNG %zu bytes)\n", copy.size(), pngBytes);
    print("readPixels", io[0]);
    print("encodePng", io[1]);
    print("memcpy of the frame (reference)", io[2]);
    print("zlib level 1 of the same bytes (reference)", io[3]);
    printRatio("readPixels / memcpy", io[0], io[2], "");
    printRatio("encodePng / zlib level 1", io[1], io[3], "");
    Stats both{io[0].median + io[1].median, 0, 0};
    std::printf("  %-44s %8.3f ms\n", "read-back + PNG encode", both.median);
    printRatio("read-back + PNG encode / memcpy", both, io[2], "");
    return 0;
}

struct WindowRun {
    bool software = false;
    int frames = 120;
    std::string out = "render_window.png";
};

int runWindow(const WindowRun& run) {
    engine::Log log;
    engine::WindowOptions options;
    options.title = "bench_render";
    options.width = kWidth;
    options.height = kHeight;
    options.preferSoftware = run.software;
    auto window = engine::WindowBackend::open(options, log);
    if (!window) return 1;
    Scene scene(*window);
    engine::TextRasterizer text(engine::FontFiles{}, &log);
    auto label = text.render("小镇 Town 你好！", 48, true);
    engine::Object& overlay = engine::Object::createRoot(scene.context, "Label");
    overlay.transform().setLocalPosition({-3, 2.5f, 0});
    auto& renderer = overlay.addComponent<engine::SpriteRenderer>();
    renderer.sprite = spriteOf(label);
    renderer.color = {0.2f, 0.1f, 0.6f, 1};

    std::vector<double> frameTimes;
    bool open = true;
    for (int i = 0; i < run.frames && open; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (window->handleEvent(event) == engine::WindowEvent::CloseRequested) open = false;
        }
        frameTimes.push_back(millisecondsOf([&] { scene.system->renderFrame(); }));
    }
    std::printf("window: %s renderer (%s), %zu frames\n", window->rendererName().c_str(),
                window->accelerated() ? "accelerated" : "software", frameTimes.size());
    print("frame (render step + present)", statsOf(frameTimes));
    const auto png = engine::encodePng(scene.system->readPixels());
    std::ofstream(run.out, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::printf("frame read back into %s (%zu bytes)\n", run.out.c_str(), png.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    WindowRun run;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window") {
            window = true;
        } else if (arg == "--software") {
            run.software = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            run.frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--out" && i + 1 < argc) {
            run.out = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bench_render [--window [--software] [--frames N] [--out FILE]]\n");
            return 2;
        }
    }
    return window ? runWindow(run) : runHeadless();
}
