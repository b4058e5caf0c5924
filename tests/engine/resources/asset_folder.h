/*
 * Gives a test its own directory of assets on disk, created empty with the object and deleted with
 * it. Tests fill it through `write`, which `writePng` also uses once it has encoded its picture in
 * memory, and pass `root()` to the resource system.
 */
#pragma once
// A throw-away runtime asset folder for one test.

#include <spng.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace engine::testing {

class AssetFolder {
  public:
    AssetFolder() {
        std::random_device rd;
        // The random number keeps test programs that run at the same time out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() / ("town-assets-" + std::to_string(rd()));
        std::filesystem::create_directories(root_);
    }
    ~AssetFolder() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }

    void write(const std::string& relative, const std::string& bytes) {
        auto file = root_ / std::filesystem::u8path(relative);
        // Opening a file for writing does not create its directories, so they are made first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A width x height PNG whose pixel alpha is given by `alpha(x, yFromTop)`.
    template <class AlphaFn>
    void writePng(const std::string& relative, int width, int height, AlphaFn alpha) {
        // Widened before multiplying, so the byte count isn't computed in int.
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = 200, p[1] = 100, p[2] = 50, p[3] = alpha(x, y);
            }
        spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr ihdr{};
        ihdr.width = width;
        ihdr.height = height;
        ihdr.bit_depth = 8;
        ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
        spng_set_ihdr(ctx, &ihdr);
        spng_encode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
        size_t size = 0;
        int error = 0;
        void* buffer = spng_get_png_buffer(ctx, &size, &error);
        write(relative, std::string(static_cast<char*>(buffer), size));
        // libspng hands ownership of the encoded buffer to the caller. It is released only after
        // `write` has been given its copy.
        free(buffer);
        spng_ctx_free(ctx);
    }

  private:
    std::filesystem::path root_;
};

}  // namespace engine::testing
