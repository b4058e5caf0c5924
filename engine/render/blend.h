#pragma once
// The blend of 1:1 picture copies onto a software screen, done here rather
// than by SDL, whose software blend takes one pixel at a time: four pixels
// at a time with SSE2, eight with AVX2 where the processor has it (chosen
// at run time), one at a time in plain C++ elsewhere. All three give the
// same bytes.
//
// Pictures are straight-alpha (as SDL's software paths read the same
// textures); the blend premultiplies as it goes: per colour channel
// out = (src * a + dst * (255 - a)) / 255, alpha out = a + dstA * (255 - a)
// / 255, each rounded to nearest. That is SDL's blend, within its own
// rounding (SDL's loops round down: results differ by at most 1).
//
// Pixels are 32-bit words with alpha (or a spare byte, on a screen without
// alpha) in the top byte and the colours in the three below in any order,
// the same order in picture and screen.

#include <cstdint>

namespace engine::blend {

enum class Kind { Scalar, Sse2, Avx2 };

using RowFunction = void (*)(std::uint32_t* dst, const std::uint32_t* src, int count);

// The fastest kind this processor runs.
Kind fastest();
const char* nameOf(Kind kind);
// The row blend of `kind`; the scalar one for a kind this build or
// processor lacks.
RowFunction rowFunction(Kind kind);

// `width` x `height` pixels of `src` over `dst` (pitches in bytes).
void blendRect(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch, int width,
               int height, RowFunction row);

}  // namespace engine::blend
