// Sound files of the asset folder: WAV and Ogg Vorbis bytes decode to a clip
// whose sample count matches its frames and channels, or to nothing.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/audio_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto clip = engine::decodeAudio(std::span<const std::uint8_t>(data, size), "Fuzz/clip",
                                          &problem);
    if (!clip) return 0;
    if (clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0 ||
        clip->samples.size() % static_cast<std::size_t>(clip->channels) != 0)
        std::abort();
    return 0;
}
