#pragma once
// GPU (or software renderer) textures of the bitmaps being drawn, uploaded on
// first use and kept while they are drawn.
//
// Painters receive bitmaps by reference, so the cache keys on the bitmap's
// address and checks on every use that it still is the same picture: the
// version (bumped by whoever changes the pixels), the size, the pixel
// buffer's address and a fingerprint of sampled pixels. A change in any of
// them re-uploads. Entries not drawn for kKeepFrames frames are dropped,
// which also releases the textures of bitmaps that no longer exist.
//
// Pre-scaled textures: the software renderer copies 1:1 quickly but blends a
// scaled picture many times slower (and without filtering). For it the cache
// also keeps resampled copies per (bitmap, region, destination size), so that
// a zoomed frame is again made of 1:1 copies; trimmed to their content, they
// spare the blending of transparent margins too.

#include <cstdint>
#include <unordered_map>

#include "engine/core/assets.h"
#include "engine/render/image_scaler.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A cached texture, the number of its upload (which tells a texture made
// again at the same address from the one before), and the part of the
// picture it holds (rows from the top).
struct CachedTexture {
    SDL_Texture* texture = nullptr;
    std::uint64_t upload = 0;
    PixelRect part;
};

// What of a resampled picture its texture holds: all of it, or only the
// rectangle around its pixels that are not fully transparent (a copy leaves
// fully transparent pixels unchanged, so it need not blend them).
enum class Trim { Whole, ToContent };

class TextureCache {
  public:
    static constexpr std::uint64_t kKeepFrames = 120;
    static constexpr std::size_t kScaledBytesLimit = 96u << 20;

    // `format` is the pixel format textures are created in (the one the
    // target blends from fastest); `linearFiltering` for scaled GPU copies
    // (off on software renderers, whose textures are made streaming).
    TextureCache(SDL_Renderer* renderer, std::uint32_t format, bool linearFiltering,
                 std::size_t scaledBytesLimit = kScaledBytesLimit);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the whole bitmap; null when it cannot be created.
    CachedTexture texture(const Bitmap& bitmap);
    // The texture of `region` resampled to width x height and mirrored as
    // asked, whole or trimmed; none when trimming leaves nothing.
    CachedTexture scaledTexture(const Bitmap& bitmap, const PixelRect& region, int width,
                                int height, Mirror mirror, Trim trim = Trim::Whole);

    // Counts frames and drops entries unused for kKeepFrames frames, and
    // the oldest resampled copies while they take more than the limit.
    void endFrame();
    void clear();

    std::size_t textureCount() const { return full_.size(); }
    std::size_t scaledCount() const { return scaled_.size(); }
    std::size_t uploads() const { return uploads_; }

  private:
    struct Identity {
        std::uint64_t version = 0;
        int width = 0, height = 0;
        const void* data = nullptr;
        std::uint32_t fingerprint = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        Identity identity;
        SDL_Texture* texture = nullptr;
        std::uint64_t upload = 0;
        PixelRect part;
        bool nothingToDraw = false;  // trimmed to nothing: made, but no texture
        std::uint64_t lastUsed = 0;
        std::uint64_t verifiedFrame = ~std::uint64_t{0};
        std::size_t bytes = 0;
    };
    struct ScaledKey {
        const Bitmap* bitmap;
        PixelRect region;
        int width, height;
        Mirror mirror;
        Trim trim;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };

    static Identity quickIdentityOf(const Bitmap& bitmap);
    static std::uint32_t fingerprintOf(const Bitmap& bitmap);
    // Whether the entry still shows `bitmap`; the sampled fingerprint is
    // compared once per frame, the cheap parts on every use.
    bool stillShows(Entry& entry, const Bitmap& bitmap) const;
    void release(Entry& entry);
    // `sourcePitch` is the byte step between rows of `rgba`, 0 for width * 4.
    SDL_Texture* upload(const std::uint8_t* rgba, int width, int height, int sourcePitch = 0);
    template <class Map>
    void dropUnused(Map& map, std::uint64_t olderThan);
    void dropOldestScaled();

    SDL_Renderer* renderer_;
    std::uint32_t format_;
    bool linearFiltering_;
    std::size_t scaledBytesLimit_;
    std::uint64_t frame_ = 0;
    std::size_t uploads_ = 0;
    std::size_t scaledBytes_ = 0;
    std::unordered_map<const Bitmap*, Entry> full_;
    std::unordered_map<ScaledKey, Entry, ScaledKeyHash> scaled_;
};

}  // namespace engine
