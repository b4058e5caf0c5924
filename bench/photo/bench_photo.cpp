// What taking a town photo costs the main thread, on the full town of
// bench_town (324 cells, roads with cars, 30 animals), headless at
// 1280 x 720, so the photo is 2560 x 1440.
//
// The reference is an ordinary frame of the same town in the same run
// (update + render, cars and animals moving). Against it:
//   all at once: the whole photo drawn and read back in one go, as a single
//                capture would (BandedCapture with one band), plus the frame
//                it would be taken in: the shutter frame of a one-go photo;
//   band frames: the frames of a real photo (TownPhoto::TakePhoto), from the
//                tap until the photo is whole, each drawing one band; the
//                longest of them and their median;
//   to the file: time from the tap until the PNG is written (the band
//                frames, then the wait for the writer's thread, which
//                encodes and writes while the frames go on).
// Medians with p10-p90 over the rounds; main-thread wall time.
//
//   bench_photo [ROUNDS]

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "bench/support/sample_stats.h"
#include "bench/town/town_layout.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/render_system.h"
#include "game/photo/banded_capture.h"
#include "game/photo/photo_writer.h"
#include "game/photo/town_photo.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Stats;
using bench::statsOf;
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kFrameSeconds = app::Application::kFixedFrameSeconds;
constexpr int kDriveFrames = 300, kAnimals = 30;
constexpr int kOrdinaryFrames = 10;
const std::filesystem::path kData = std::filesystem::temp_directory_path() / "tinytown-bench-photo";

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void printStats(const char* label, const Stats& s) {
    std::printf("  %-44s %7.2f ms (p10 %.2f, p90 %.2f)   %5.2f of a 60 Hz frame\n", label, s.median,
                s.p10, s.p90, s.median / kFrameMs);
}

town::TownPhoto* findPhoto(engine::Object& object) {
    if (auto* photo = object.getComponent<town::TownPhoto>()) return photo;
    for (const auto& child : object.children())
        if (auto* photo = findPhoto(*child)) return photo;
    return nullptr;
}

int run(int rounds) {
    std::filesystem::remove_all(kData);
    const auto pictures = kData / "Pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    app::AppOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    options.assetFolder = TOWN_ASSET_DIR;
    options.dataFolder = kData / "data";
    auto application = bench::openTown(options);
    if (!application) return 1;
    engine::Context& context = application->context();
    const auto frame = [&] {
        const auto t = Clock::now();
        context.runFrame(kFrameSeconds);
        return millisSince(t);
    };
    for (int i = 0; i < kDriveFrames; ++i) frame();
    bench::placeAnimals(context, kAnimals);
    for (int i = 0; i < kDriveFrames; ++i) frame();

    town::TownPhoto* photo = nullptr;
    for (engine::Object* root : context.scenes().roots())
        if (!photo) photo = findPhoto(*root);
    if (!photo || !photo->MapFrame()) {
        std::fprintf(stderr, "bench_photo: the game screen has no camera button or no map\n");
        return 1;
    }
    auto& writer = context.single<town::PhotoWriter>();

    std::vector<double> ordinary, allAtOnce, longestBand, bandFrames, toFile;
    int bandCount = 0;
    for (int round = 0; round < rounds + 1; ++round) {
        const bool measured = round > 0;
        for (int i = 0; i < kOrdinaryFrames; ++i) {
            const double ms = frame();
            if (measured) ordinary.push_back(ms);
        }

        // All at once: the whole photo in one capture, then its frame.
        const town::CaptureView view = photo->PhotoView(*photo->MapFrame(), 2 * kWidth, 2 * kHeight);
        auto t = Clock::now();
        town::BandedCapture whole(view, 2 * kWidth, 2 * kHeight, 2 * kHeight);
        whole.drawNextBand(context);
        const double wholeMs = millisSince(t) + frame();
        if (measured) allAtOnce.push_back(wholeMs);
        for (int i = 0; i < kOrdinaryFrames; ++i) frame();

        // A real photo, band by band.
        const auto tapped = Clock::now();
        photo->TakePhoto();
        double longest = 0;
        int frames = 0;
        while (photo->PhotosBeingDrawn() > 0) {
            const double ms = frame();
            longest = std::max(longest, ms);
            if (measured) bandFrames.push_back(ms);
            ++frames;
        }
        bandCount = frames;
        writer.waitUntilIdle();
        if (measured) {
            longestBand.push_back(longest);
            toFile.push_back(millisSince(tapped));
        }
    }

    std::printf("photo %d x %d of the town, %d bands of %d rows\n", 2 * kWidth, 2 * kHeight,
                bandCount, town::TownPhoto::kBandPixels / (2 * kWidth));
    printStats("ordinary frame (reference):", statsOf(ordinary));
    printStats("shutter frame, photo drawn all at once:", statsOf(allAtOnce));
    printStats("frame drawing one band, longest:", statsOf(longestBand));
    printStats("frame drawing one band, median:", statsOf(bandFrames));
    const Stats o = statsOf(ordinary), a = statsOf(allAtOnce), l = statsOf(longestBand);
    std::printf("  %-44s %7.2f\n", "ratio all-at-once frame / ordinary:", a.median / o.median);
    std::printf("  %-44s %7.2f\n", "ratio longest band frame / ordinary:", l.median / o.median);
    const Stats f = statsOf(toFile);
    std::printf("  %-44s %7.0f ms (p10 %.0f, p90 %.0f)\n", "tap to saved file:", f.median, f.p10,
                f.p90);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    return run(rounds);
}
