#pragma once
// Picture bytes to and from bitmaps, free of any engine state so that the
// resource loader, the capture code and tools can all use it.
//
// encodePng favours speed over size (compression level 1, no row filters):
// a full-screen capture encodes in a fraction of the time zlib's defaults
// take, at about a third more bytes, which suits captures made on the main
// thread. decodeImage reads PNG and JPEG only, and refuses a picture whose
// header claims more than kMaxDecodedSide on a side before decoding it;
// anything it cannot decode gives nullopt and the caller decides what to log
// and what to show instead.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/assets.h"

namespace engine {

// PNG bytes of an RGBA bitmap; empty for an empty or inconsistent bitmap.
std::vector<std::uint8_t> encodePng(const Bitmap& bitmap);

// The decoded picture as straight-alpha RGBA rows from the top, or nullopt
// for bytes that are not a picture (or one larger than kMaxDecodedSide).
std::optional<Bitmap> decodeImage(std::span<const std::uint8_t> bytes);

inline constexpr int kMaxDecodedSide = 8192;

}  // namespace engine
