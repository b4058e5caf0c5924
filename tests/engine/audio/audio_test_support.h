#pragma once
// Small builders shared by the audio tests: synthetic clips and WAV files
// assembled byte by byte, so each case states exactly what the file holds.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"

namespace engine::testing {

// A sine tone of `seconds` at `rate`, `channels` interleaved, amplitude 0.5.
inline std::shared_ptr<AudioClip> makeTone(double seconds, std::string path = "Audio/tone",
                                           int rate = 44100, int channels = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = std::move(path);
    clip->sampleRate = rate;
    clip->channels = channels;
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    clip->samples.resize(frames * channels);
    for (std::size_t f = 0; f < frames; ++f) {
        const double v = 0.5 * std::sin(2 * 3.14159265358979 * 440.0 * f / rate);
        for (int c = 0; c < channels; ++c)
            clip->samples[f * channels + c] = static_cast<std::int16_t>(v * 32767);
    }
    return clip;
}

struct WavSpec {
    int formatTag = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    std::vector<std::uint8_t> data;  // raw sample bytes
    // Size the data chunk header claims; -1 means data.size().
    long long claimedDataSize = -1;
    // Extra chunk inserted between "fmt " and "data" (e.g. LIST), odd-sized to test padding.
    bool extraChunk = false;
    // The 40-byte WAVE_FORMAT_EXTENSIBLE header with `formatTag` as its sub-format.
    bool extensible = false;
};

inline void putU16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void putU32(std::vector<std::uint8_t>& out, unsigned long long v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

inline void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

inline std::vector<std::uint8_t> wavBytes(const WavSpec& spec) {
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    putU32(out, 0);  // patched below
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, spec.extensible ? 40 : 16);
    putU16(out, spec.extensible ? 0xFFFE : static_cast<unsigned>(spec.formatTag));
    putU16(out, static_cast<unsigned>(spec.channels));
    putU32(out, static_cast<unsigned>(spec.rate));
    const unsigned block = static_cast<unsigned>(spec.channels * spec.bits / 8);
    putU32(out, static_cast<unsigned>(spec.rate) * block);
    putU16(out, block);
    putU16(out, static_cast<unsigned>(spec.bits));
    if (spec.extensible) {
        putU16(out, 22);                                     // extension size
        putU16(out, static_cast<unsigned>(spec.bits));       // valid bits
        putU32(out, spec.channels == 2 ? 3 : 4);             // speaker mask
        putU16(out, static_cast<unsigned>(spec.formatTag));  // sub-format GUID, first field
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        out.insert(out.end(), guidTail, guidTail + 14);
    }
    if (spec.extraChunk) {
        putTag(out, "LIST");
        putU32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
    }
    putTag(out, "data");
    putU32(out, spec.claimedDataSize < 0 ? spec.data.size()
                                         : static_cast<unsigned long long>(spec.claimedDataSize));
    out.insert(out.end(), spec.data.begin(), spec.data.end());
    const auto riffSize = out.size() - 8;
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<std::uint8_t>((riffSize >> (8 * i)) & 0xFF);
    return out;
}

// 16-bit little-endian sample bytes.
inline std::vector<std::uint8_t> pcm16(std::initializer_list<int> samples) {
    std::vector<std::uint8_t> out;
    for (int s : samples) putU16(out, static_cast<unsigned>(s) & 0xFFFF);
    return out;
}

}  // namespace engine::testing
