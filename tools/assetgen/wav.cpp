/*
 * Turns float samples into the bytes of a WAV file in memory, and reads such bytes back far enough
 * to tell their format and length. Both directions share a few little-endian helpers, so the
 * result does not depend on the machine's byte order. Encoding writes a fixed 44-byte header and
 * then the samples; inspecting walks the chunks in whatever order they come, and needs the format
 * chunk before the data chunk.
 */
#include "tools/assetgen/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
// Byte by byte: g++ 12 at -O3 warns falsely about inserting a list here.
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (; *tag; ++tag) out.push_back(uint8_t(*tag));
}
void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
uint32_t get32(const uint8_t* bytes) {
    // The top byte is widened to unsigned first: as an int, a value of 128 or more would shift
    // into the sign bit.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
}
uint16_t get16(const uint8_t* bytes) { return uint16_t(bytes[0] | (bytes[1] << 8)); }

}  // namespace

std::vector<uint8_t> Wav::encode(const std::vector<float>& samples, int sampleRate) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36. Three samples give 42 in a 50-byte file.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVEfmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, uint32_t(sampleRate));
    put32(out, uint32_t(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float sample : samples) {
        // Clamping comes first so that the 16-bit cast cannot wrap; -1 becomes -32767, not -32768.
        const int value = int(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        put16(out, uint16_t(int16_t(value)));
    }
    return out;
}

std::optional<WavInfo> Wav::inspect(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WavInfo info;
    bool haveFormat = false;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = get32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= bytes.size()) {
            if (get16(chunk + 8) != 1) return std::nullopt;
            info.channels = get16(chunk + 10);
            info.sampleRate = int(get32(chunk + 12));
            info.bitsPerSample = get16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            if (info.channels <= 0 || info.sampleRate <= 0 || info.bitsPerSample != 16)
                return std::nullopt;
            // Some writers (espeak-ng on a pipe) leave the size unset; count what is there.
            const size_t available = bytes.size() - pos - 8;
            const size_t data = std::min<size_t>(size, available);
            // 176400 bytes of stereo at 44100 Hz are 176400 / 4 / 44100 = 1 second.
            info.seconds = double(data) / (info.channels * 2) / info.sampleRate;
            return info;
        }
        pos += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace assetgen
