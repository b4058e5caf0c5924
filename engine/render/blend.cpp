/*
 * Blends straight-alpha 32-bit pixels over a destination, one row function per instruction set.
 * blendRect walks the rows and hands each to the function the caller got from rowFunction, usually
 * for the kind fastest names. The wide rows pass their leftover pixels down, AVX2 to SSE2 to
 * scalar, so any count works. All of them round with the same add-and-shift division, which is
 * what keeps their bytes identical; a change to one must be made in the others.
 */
#include "engine/render/blend.h"

#include <cstddef>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOWN_BLEND_X86 1
#endif

namespace engine::blend {

namespace {

// x / 255 rounded to nearest, for 0 <= x <= 255 * 255.
inline std::uint32_t div255(std::uint32_t x) {
    // Adding x >> 8 stands in for dividing by 255 instead of 256. For 65025: 65153 + 254 = 65407,
    // and >> 8 gives 255. No sum exceeds 65407, so the vector versions can use 16-bit lanes.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

void rowScalar(std::uint32_t* dst, const std::uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        // Forcing the source's top byte to 255 lets the alpha channel share the colour formula:
        // 255 * a + dstA * (255 - a) is the wanted alpha times 255.
        const std::uint32_t s = src[i] | 0xff000000u, d = dst[i];
        const std::uint32_t a = src[i] >> 24, keep = 255 - a;
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
            // With a = 128, source 200 over 100 gives 25600 + 12700 = 38300, which div255 turns
            // into 150.
            out |= div255(sc * a + dc * keep) << shift;
        }
        dst[i] = out;
    }
}

#if TOWN_BLEND_X86

// The alpha of each pixel in all four of its 16-bit lanes: low pixels, high pixels.
inline void alphaLanes(__m128i s, __m128i& low, __m128i& high) {
    __m128i a = _mm_srli_epi32(s, 24);
    // A pixel's 0x000000AA becomes 0x00AA00AA; the unpacks then double each 32-bit word, filling
    // all four channel lanes.
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    low = _mm_unpacklo_epi32(a, a);
    high = _mm_unpackhi_epi32(a, a);
}

inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    // The shifts must be logical: sums above 32767 would count as negative in an arithmetic one.
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i blend4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    __m128i aLow, aHigh;
    alphaLanes(s, aLow, aHigh);
    const __m128i so = _mm_or_si128(s, _mm_set1_epi32(int(0xff000000u)));
    // The low halves of the products suffice, since the two weights add up to 255 and the sum
    // stays within 65025.
    const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(so, zero), aLow),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero),
                                                      _mm_sub_epi16(full, aLow)));
    const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(so, zero), aHigh),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero),
                                                       _mm_sub_epi16(full, aHigh)));
    return _mm_packus_epi16(div255x8(low), div255x8(high));
}

void rowSse2(std::uint32_t* dst, const std::uint32_t* src, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blend4(s, d));
    }
    // The last 0 to 3 pixels; 11 pixels make two vector steps and 3 scalar ones.
    rowScalar(dst + i, src + i, count - i);
}

__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The target attribute enables AVX2 for this function alone, so it may be called only after the
// processor check in rowFunction.
__attribute__((target("avx2"))) void rowAvx2(std::uint32_t* dst, const std::uint32_t* src,
                                             int count) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const __m256i alphaByte = _mm256_set1_epi32(int(0xff000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i a = _mm256_srli_epi32(s, 24);
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        // AVX2 unpacks within each 128-bit half, so low holds pixels 0, 1, 4, 5 and high 2, 3, 6,
        // 7; the pack below works by halves too and restores the order.
        const __m256i aLow = _mm256_unpacklo_epi32(a, a), aHigh = _mm256_unpackhi_epi32(a, a);
        const __m256i so = _mm256_or_si256(s, alphaByte);
        const __m256i low =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(so, zero), aLow),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero),
                                                _mm256_sub_epi16(full, aLow)));
        const __m256i high =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(so, zero), aHigh),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero),
                                                _mm256_sub_epi16(full, aHigh)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_packus_epi16(div255x16(low), div255x16(high)));
    }
    rowSse2(dst + i, src + i, count - i);
}

#endif

}  // namespace

Kind fastest() {
#if TOWN_BLEND_X86
    // Asked once and remembered. SSE2 needs no question, as its functions are compiled without a
    // target attribute.
    static const Kind kind = __builtin_cpu_supports("avx2") ? Kind::Avx2 : Kind::Sse2;
    return kind;
#else
    return Kind::Scalar;
#endif
}

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::Scalar:
            return "scalar";
        case Kind::Sse2:
            return "SSE2";
        case Kind::Avx2:
            return "AVX2";
    }
    return "scalar";
}

RowFunction rowFunction(Kind kind) {
#if TOWN_BLEND_X86
    // Checked again because a caller may pass any kind; Avx2 without processor support falls to
    // the SSE2 row.
    if (kind == Kind::Avx2 && __builtin_cpu_supports("avx2")) return &rowAvx2;
    if (kind == Kind::Sse2 || kind == Kind::Avx2) return &rowSse2;
#endif
    (void)kind;
    return &rowScalar;
}

void blendRect(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch, int width,
               int height, RowFunction row) {
    for (int y = 0; y < height; ++y) {
        // Widened before multiplying, so a large offset cannot overflow int.
        row(reinterpret_cast<std::uint32_t*>(dst + std::ptrdiff_t(y) * dstPitch),
            reinterpret_cast<const std::uint32_t*>(src + std::ptrdiff_t(y) * srcPitch), width);
    }
}

}  // namespace engine::blend
