/*
 * Keeps textures of bitmaps, whole in full_ or resampled in scaled_, and makes them again when the
 * bitmap no longer matches. texture() and scaledTexture() take the same path: find the entry, ask
 * stillShows(), and on a mismatch release the old texture, upload a new one and record the
 * bitmap's identity. endFrame() has to follow each drawn frame, since frame_ paces both the
 * fingerprint check and the ageing of entries. The textures belong to the renderer, so clear() or
 * the destructor must run while it still exists.
 */
#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

// FNV-1a over 32-bit words.
std::uint32_t mix(std::uint32_t hash, std::uint32_t word) {
    // Bytes are taken from the low end by shifts, so the result does not depend on the machine's
    // byte order; the product wraps modulo 2^32, as FNV intends.
    for (int i = 0; i < 4; ++i) {
        hash ^= (word >> (8 * i)) & 0xffu;
        hash *= 16777619u;
    }
    return hash;
}

// The smallest rectangle outside which every pixel is fully transparent;
// empty when all are.
PixelRect contentOf(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // x1 stays -1 unless a visible pixel turns up, which marks the all-transparent case. Visible
    // columns 3 to 5 give x0 = 3 and a width of 5 - 3 + 1 = 3.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &rgba[std::size_t(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::uint32_t pixelAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = &bitmap.pixels[(static_cast<std::size_t>(y) * bitmap.width + x) * 4];
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

}  // namespace

std::size_t TextureCache::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::uint32_t h = 2166136261u;
    h = mix(h, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(k.bitmap)));
    h = mix(h, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(k.bitmap) >> 32));
    // Mirror and trim share one word in separate bits: both mirrors with ToContent give 1 | 2 | 4
    // = 7.
    for (int v : {k.region.x, k.region.y, k.region.width, k.region.height, k.width, k.height,
                  int(k.mirror.x) | int(k.mirror.y) << 1 | int(k.trim) << 2}) {
        h = mix(h, static_cast<std::uint32_t>(v));
    }
    return h;
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::uint32_t format, bool linearFiltering,
                           std::size_t scaledBytesLimit)
    : renderer_(renderer),
      format_(format),
      linearFiltering_(linearFiltering),
      scaledBytesLimit_(scaledBytesLimit) {}

TextureCache::~TextureCache() { clear(); }

TextureCache::Identity TextureCache::quickIdentityOf(const Bitmap& bitmap) {
    Identity id;
    id.version = bitmap.version;
    id.width = bitmap.width;
    id.height = bitmap.height;
    id.data = bitmap.pixels.data();
    return id;
}

std::uint32_t TextureCache::fingerprintOf(const Bitmap& bitmap) {
    // A 5 x 5 grid of pixels: catches a different picture that happens to
    // reuse the address, buffer, size and version of one that is gone.
    std::uint32_t hash = 2166136261u;
    for (int gy = 0; gy < 5; ++gy) {
        for (int gx = 0; gx < 5; ++gx) {
            // Width 101 samples columns 0, 25, 50, 75 and 100; width 1 samples column 0 five
            // times. Edits between the samples leave the hash as it was, so pixels changed in
            // place need a new version.
            hash = mix(hash,
                       pixelAt(bitmap, (bitmap.width - 1) * gx / 4, (bitmap.height - 1) * gy / 4));
        }
    }
    return hash;
}

bool TextureCache::stillShows(Entry& entry, const Bitmap& bitmap) const {
    // A failed upload leaves neither a texture nor nothingToDraw, so the next use tries again.
    if (!entry.texture && !entry.nothingToDraw) return false;
    Identity now = quickIdentityOf(bitmap);
    // Copying the stored fingerprint makes the comparison below cover only the cheap fields.
    now.fingerprint = entry.identity.fingerprint;
    if (!(now == entry.identity)) return false;
    if (entry.verifiedFrame == frame_) return true;
    if (fingerprintOf(bitmap) != entry.identity.fingerprint) return false;
    entry.verifiedFrame = frame_;
    return true;
}

// Entry does not free its texture itself, so this must run before an entry is erased. Entries in
// full_ have bytes 0, so only resampled copies change the total.
void TextureCache::release(Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    scaledBytes_ -= entry.bytes;
    entry = {};
}

SDL_Texture* TextureCache::upload(const std::uint8_t* rgba, int width, int height,
                                  int sourcePitch) {
    // Software textures are streaming so that 1:1 copies can read their
    // pixels and blend them themselves (PaintRunner); for SDL's software
    // renderer that is the same surface a static texture would have.
    const int access = linearFiltering_ ? SDL_TEXTUREACCESS_STATIC : SDL_TEXTUREACCESS_STREAMING;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format_, access, width, height);
    if (!texture) return nullptr;
    const int pitch = width * 4;
    if (sourcePitch == 0) sourcePitch = pitch;
    void* pixels = nullptr;
    int texturePitch = 0;
    // If the lock fails, the branches below still fill the texture through SDL_UpdateTexture.
    if (access == SDL_TEXTUREACCESS_STREAMING &&
        SDL_LockTexture(texture, nullptr, &pixels, &texturePitch) == 0) {
        // Converted straight into the texture's own pixels: no copy between.
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, sourcePitch, format_,
                          pixels, texturePitch);
        SDL_UnlockTexture(texture);
    } else if (format_ == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(texture, nullptr, rgba, sourcePitch);
    } else {
        std::vector<std::uint8_t> converted(static_cast<std::size_t>(pitch) * height);
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, sourcePitch, format_,
                          converted.data(), pitch);
        SDL_UpdateTexture(texture, nullptr, converted.data(), pitch);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, linearFiltering_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    ++uploads_;
    return texture;
}

namespace {
// pixelAt and upload index width * height * 4 bytes, so a buffer of another size is refused before
// it is read.
bool consistent(const Bitmap& bitmap) {
    return !bitmap.empty() &&
           bitmap.pixels.size() == static_cast<std::size_t>(bitmap.width) * bitmap.height * 4;
}
}  // namespace

CachedTexture TextureCache::texture(const Bitmap& bitmap) {
    if (!consistent(bitmap)) return {};
    Entry& entry = full_[&bitmap];
    if (!stillShows(entry, bitmap)) {
        release(entry);
        entry.texture = upload(bitmap.pixels.data(), bitmap.width, bitmap.height);
        entry.upload = uploads_;
        entry.identity = quickIdentityOf(bitmap);
        entry.identity.fingerprint = fingerprintOf(bitmap);
        entry.verifiedFrame = frame_;
    }
    entry.lastUsed = frame_;
    return {entry.texture, entry.upload, {0, 0, bitmap.width, bitmap.height}};
}

CachedTexture TextureCache::scaledTexture(const Bitmap& bitmap, const PixelRect& region, int width,
                                          int height, Mirror mirror, Trim trim) {
    if (!consistent(bitmap) || width <= 0 || height <= 0) return {};
    Entry& entry = scaled_[ScaledKey{&bitmap, region, width, height, mirror, trim}];
    if (!stillShows(entry, bitmap)) {
        release(entry);
        const auto pixels = resampleRegion(bitmap, region, width, height, mirror);
        if (pixels.empty()) return {};
        entry.part = trim == Trim::ToContent ? contentOf(pixels, width, height)
                                             : PixelRect{0, 0, width, height};
        if (entry.part.width > 0) {
            // Byte offset of the part's first pixel: at width 100, a part at x 10, y 2 starts at
            // (2 * 100 + 10) * 4 = 840. Passing the full row pitch, here 400, lets upload() step
            // over the margins.
            const std::size_t at = (std::size_t(entry.part.y) * width + entry.part.x) * 4;
            entry.texture =
                upload(pixels.data() + at, entry.part.width, entry.part.height, width * 4);
        } else {
            // Remembered so that an all-transparent picture is not resampled again on each use.
            entry.nothingToDraw = true;
        }
        entry.upload = uploads_;
        entry.identity = quickIdentityOf(bitmap);
        entry.identity.fingerprint = fingerprintOf(bitmap);
        entry.verifiedFrame = frame_;
        entry.bytes = std::size_t(entry.part.width) * entry.part.height * 4;
        scaledBytes_ += entry.bytes;
    }
    entry.lastUsed = frame_;
    return {entry.texture, entry.upload, entry.part};
}

template <class Map>
void TextureCache::dropUnused(Map& map, std::uint64_t olderThan) {
    for (auto it = map.begin(); it != map.end();) {
        // Besides old entries, those whose texture could not be made go too, whatever their age.
        if (it->second.lastUsed < olderThan || (!it->second.texture && !it->second.nothingToDraw)) {
            release(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// Drops the resampled copies drawn longest ago, never those of the frame
// just drawn, until the copies fit in the limit again.
void TextureCache::dropOldestScaled() {
    // Keys are copied out and sorted first, so the loop can erase from the map without walking it.
    // If the current frame's own copies exceed the limit, the total stays above it.
    std::vector<std::pair<std::uint64_t, ScaledKey>> byAge;
    for (const auto& [key, entry] : scaled_) {
        if (entry.lastUsed < frame_) byAge.emplace_back(entry.lastUsed, key);
    }
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [lastUsed, key] : byAge) {
        if (scaledBytes_ <= scaledBytesLimit_) return;
        auto it = scaled_.find(key);
        release(it->second);
        scaled_.erase(it);
    }
}

void TextureCache::endFrame() {
    // A zoom animation makes new sizes every frame: when the copies grow
    // past the limit, the oldest go first.
    if (scaledBytes_ > scaledBytesLimit_) dropOldestScaled();
    // Counted up only after dropOldestScaled(), which relies on lastUsed == frame_ to spare the
    // copies of the frame just drawn.
    ++frame_;
    // Sweeps run every 30 frames, and not before frame 120, where the unsigned subtraction below
    // would wrap around. At frame 150, entries last used before frame 30 go.
    if (frame_ % 30 != 0 || frame_ < kKeepFrames) return;
    dropUnused(full_, frame_ - kKeepFrames);
    dropUnused(scaled_, frame_ - kKeepFrames);
}

// frame_ and uploads_ keep counting, so upload numbers do not start over after a clear.
void TextureCache::clear() {
    for (auto& [key, entry] : full_) release(entry);
    for (auto& [key, entry] : scaled_) release(entry);
    full_.clear();
    scaled_.clear();
    scaledBytes_ = 0;
}

}  // namespace engine
