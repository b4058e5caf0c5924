/*
 * Decodes a whole audio file held in memory into one clip of interleaved 16-bit samples.
 * decodeAudio picks a decoder from the leading bytes. The WAV path walks the chunks, checks the
 * format and widens or copies the samples; the Ogg path lets libvorbisfile pull bytes through the
 * MemoryReader callbacks and appends each decoded block. Both paths share supportedLayout, and
 * both report through a problem string, which can be set even when a clip is returned.
 */
#include "engine/audio/audio_codec.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Sample rates outside this range are taken as a damaged header.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// A tag that would run past the end counts as absent, so callers may probe at an offset without
// checking the length first.
bool hasTag(Bytes bytes, std::size_t at, std::string_view tag) {
    return bytes.size() >= at + tag.size() &&
           std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

// Little-endian, whatever the host: bytes 44 AC (hex) give 0xAC44, which is 44100. There is no
// bounds check, so the caller must know that both bytes exist.
std::uint16_t readU16(Bytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t readU32(Bytes bytes, std::size_t at) {
    // Each byte is widened before its shift; a plain int would run into its sign bit when the top
    // byte is shifted by 24.
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Both decoders rely on this check for a channel count of 1 or 2, which makes their later
// divisions by it valid.
bool supportedLayout(int channels, int rate, std::string& problem) {
    if (channels < 1 || channels > 2) {
        problem = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (rate < kMinRate || rate > kMaxRate) {
        problem = "unsupported sample rate " + std::to_string(rate);
        return false;
    }
    return true;
}

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

// The "fmt " chunk: plain PCM, or the extensible header whose sub-format is PCM.
std::optional<WavFormat> parseWavFormat(Bytes chunk, std::string& problem) {
    // The fields read below end at byte 16; some writers add more, which is ignored except for the
    // extensible sub-format.
    if (chunk.size() < 16) {
        problem = "format chunk too short";
        return std::nullopt;
    }
    std::uint16_t tag = readU16(chunk, 0);
    // The extensible sub-format starts at byte 24 and its first two bytes hold the actual encoding
    // tag. A chunk too short for it keeps the tag 0xFFFE and is refused just below.
    if (tag == kFormatExtensible && chunk.size() >= 26) tag = readU16(chunk, 24);
    if (tag != kFormatPcm) {
        problem = "unsupported WAV encoding " + std::to_string(tag) + " (PCM only)";
        return std::nullopt;
    }
    WavFormat format;
    format.channels = readU16(chunk, 2);
    // Clamped before the cast so that a huge rate stays positive and fails the range check instead
    // of turning negative.
    format.sampleRate = static_cast<int>(std::min<std::uint32_t>(readU32(chunk, 4), INT_MAX));
    format.blockAlign = readU16(chunk, 12);
    format.bitsPerSample = readU16(chunk, 14);
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
        problem = "unsupported sample size " + std::to_string(format.bitsPerSample) + " bits";
        return std::nullopt;
    }
    if (!supportedLayout(format.channels, format.sampleRate, problem)) return std::nullopt;
    // 16-bit stereo must give 2 * 16 / 8 = 4 bytes per frame. This also rules out a zero block
    // size, by which decodeWav divides, and padded samples, which its tightly packed indexing
    // could not read.
    if (format.blockAlign != format.channels * format.bitsPerSample / 8) {
        problem = "inconsistent block size " + std::to_string(format.blockAlign);
        return std::nullopt;
    }
    return format;
}

// Walks the RIFF chunks. The RIFF size field is ignored (streamed files leave
// it wrong); the chunks end where the bytes end. A data chunk that claims more
// bytes than the file holds is cut to what is there.
std::shared_ptr<AudioClip> decodeWav(Bytes bytes, const std::string& path, std::string& problem) {
    std::optional<WavFormat> format;
    Bytes data;
    bool sawData = false;
    // Skips "RIFF", the size field and "WAVE", 12 bytes in all; decodeAudio has already found both
    // tags, so they are there.
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::size_t size = readU32(bytes, pos + 4);
        const bool isFormat = hasTag(bytes, pos, "fmt ");
        const bool isData = hasTag(bytes, pos, "data");
        pos += 8;
        const std::size_t available = bytes.size() - pos;
        if (isFormat) {
            format = parseWavFormat(bytes.subspan(pos, std::min(size, available)), problem);
            if (!format) return nullptr;
        } else if (isData && !sawData) {
            sawData = true;
            data = bytes.subspan(pos, std::min(size, available));
            // The walk does not fail here: the message is left for the caller while the samples
            // that exist are still decoded.
            if (size > available) {
                problem = "data truncated: " + std::to_string(available) + " of " +
                          std::to_string(size) + " bytes";
            }
        }
        // Leaving here keeps pos within the bytes. Past this test size is below available, so even
        // the padding byte added next fits.
        if (size >= available) break;
        // Chunks are padded to an even length: one of 5 bytes moves pos by 6.
        pos += size + (size & 1);
    }
    if (!format) {
        problem = "no format chunk";
        return nullptr;
    }
    // Rounds down, dropping a partial frame at the end: 10 bytes at 4 per frame give 2 frames.
    const std::size_t frames = data.size() / static_cast<std::size_t>(format->blockAlign);
    if (frames == 0) {
        problem = sawData ? "no whole sample frame in the data" : "no data chunk";
        return nullptr;
    }

    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->sampleRate = format->sampleRate;
    clip->channels = format->channels;
    const std::size_t count = frames * static_cast<std::size_t>(format->channels);
    clip->samples.resize(count);
    // Widening maps the 8-bit extremes 0 and 255 to -32768 and 32512, and the midpoint 128 to 0.
    for (std::size_t i = 0; i < count; ++i) {
        // 8-bit WAV samples are unsigned around 128; 16-bit ones are signed.
        clip->samples[i] = format->bitsPerSample == 8
                               ? static_cast<std::int16_t>((data[i] - 128) * 256)
                               : static_cast<std::int16_t>(readU16(data, i * 2));
    }
    return clip;
}

// Ogg Vorbis through libvorbisfile, reading from memory. (stb_vorbis, used
// before, overflows on damaged setup headers: fuzzing found a write out of
// its bounds.)
// Far beyond any clip of the game (its music runs for minutes).
constexpr std::size_t kMostOggSamples = 48000u * 2 * 60 * 20;

// The read position the callbacks share; both readMemory and seekMemory keep it between 0 and the
// number of bytes.
struct MemoryReader {
    Bytes bytes;
    std::size_t at = 0;
};

std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& reader = *static_cast<MemoryReader*>(source);
    // Follows fread: returns whole items, fewer near the end and 0 at the end. A zero size is
    // answered first because the next line divides by it.
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (reader.bytes.size() - reader.at) / size);
    std::memcpy(out, reader.bytes.data() + reader.at, items * size);
    reader.at += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& reader = *static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader.bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(reader.at);
    if (whence == SEEK_END) base = size;
    // Bounding the offset before the addition keeps base + offset from overflowing. With 100 bytes
    // and the position at 90, a SEEK_CUR of 20 passes here, but its target of 110 is refused below
    // and the position stays 90.
    if (offset > size || offset < -size) return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    reader.at = static_cast<std::size_t>(target);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->at); }

std::shared_ptr<AudioClip> decodeOgg(Bytes bytes, const std::string& path, std::string& problem) {
    MemoryReader reader{bytes, 0};
    // The close callback is null because the bytes belong to the caller and there is nothing to
    // close.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        problem = "Ogg Vorbis stream could not be decoded";
        return nullptr;
    }
    // Created only once the open succeeded, so every later return clears the decoder, while file
    // and reader still exist.
    const std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> owned(&file, &ov_clear);
    const vorbis_info* info = ov_info(&file, -1);
    const int channels = info ? info->channels : 0;
    const int rate = info ? static_cast<int>(info->rate) : 0;
    if (!supportedLayout(channels, rate, problem)) return nullptr;

    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->sampleRate = rate;
    clip->channels = channels;
    char buffer[8192];
    for (;;) {
        int section = 0;
        // Asks for little-endian, 16-bit, signed samples. The result is a byte count, zero at the
        // end or negative on an error, hence the halving below.
        const long read = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (read == OV_HOLE) continue;  // a gap in the stream: the rest still plays
        if (read <= 0) break;           // the end, or damage from here on
        // A chained stream whose layout changes cannot go on in one clip.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != channels) break;
        const std::size_t samples = static_cast<std::size_t>(read) / 2;
        // Checked before the buffer grows, so a small file that decodes to a huge length cannot
        // take memory beyond the limit of 115,200,000 samples.
        if (clip->samples.size() + samples > kMostOggSamples) {
            problem = "Ogg Vorbis stream longer than 20 minutes";
            return nullptr;
        }
        const std::size_t start = clip->samples.size();
        clip->samples.resize(start + samples);
        std::memcpy(clip->samples.data() + start, buffer, samples * 2);
    }
    // Whole frames only.
    clip->samples.resize(clip->samples.size() - clip->samples.size() % channels);
    // Reached empty when the headers were readable but no sample could be decoded.
    if (clip->samples.empty()) {
        problem = "Ogg Vorbis stream could not be decoded";
        return nullptr;
    }
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> decodeAudio(Bytes bytes, const std::string& path, std::string* problem) {
    std::string reason;
    std::shared_ptr<AudioClip> clip;
    if (hasTag(bytes, 0, "RIFF") && hasTag(bytes, 8, "WAVE")) {
        clip = decodeWav(bytes, path, reason);
    } else if (hasTag(bytes, 0, "OggS")) {
        clip = decodeOgg(bytes, path, reason);
    } else {
        reason = "not a WAV or Ogg Vorbis file";
    }
    // A cut-off WAV gives both a clip and a reason, so success is told by the returned pointer and
    // not by an empty reason.
    if (problem) *problem = std::move(reason);
    return clip;
}

}  // namespace engine
