#pragma once
// Encodes town photos to PNG and writes them on a thread of its own, so that
// the frame that took the picture only pays for drawing it. One photo at a
// time is encoded; photos taken meanwhile wait in order. Each file is written
// to a temporary beside it and renamed into place once whole, so a folder
// never shows half a photo. The outcomes are collected for the main thread.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/assets.h"

namespace town {

class PhotoWriter {
  public:
    struct Outcome {
        std::filesystem::path file;
        bool saved = false;
        std::string problem;  // why not, when not saved
    };

    PhotoWriter();
    // Finishes the photos already handed over.
    ~PhotoWriter();
    PhotoWriter(const PhotoWriter&) = delete;
    PhotoWriter& operator=(const PhotoWriter&) = delete;

    // `file`'s folder is created when missing.
    void write(std::filesystem::path file, std::shared_ptr<const engine::Bitmap> pixels);
    // The outcomes since the last call, oldest first.
    std::vector<Outcome> takeOutcomes();
    // Blocks until every photo handed over is written or has failed.
    void waitUntilIdle();

  private:
    struct Job {
        std::filesystem::path file;
        std::shared_ptr<const engine::Bitmap> pixels;
    };
    void run();
    static Outcome save(const Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Outcome> outcomes_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace town
