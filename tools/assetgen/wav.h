#pragma once
// 16-bit PCM WAV files: writing mono sample buffers, and reading the header
// back (format and length) to check a clip.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

struct WavInfo {
    int channels = 0, sampleRate = 0, bitsPerSample = 0;
    double seconds = 0;
};

class Wav {
  public:
    // Samples in -1..1 are clipped and written as 16-bit mono.
    static std::vector<uint8_t> encode(const std::vector<float>& samples,
                                       int sampleRate = kSampleRate);
    // Reads the RIFF header; a file that is not 16-bit PCM WAV gives nothing.
    static std::optional<WavInfo> inspect(const std::vector<uint8_t>& bytes);
};

}  // namespace assetgen
