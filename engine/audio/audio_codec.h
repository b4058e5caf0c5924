#pragma once
// Turns the bytes of an audio file into a decoded clip: WAV (PCM, 8 or 16
// bits, mono or stereo) and Ogg Vorbis (mono or stereo), told apart by their
// leading bytes. The result is 16-bit interleaved PCM at the file's own rate
// and channel count; playback converts to the device format later.
//
// Decoding knows nothing of the engine context, so the resource loader can
// call it for any file it reads. It never throws on bad input: a file it
// cannot read yields nullptr, and a WAV whose data stops early yields the
// whole frames that are there. `problem`, when given, receives a short reason
// for the caller's log line ("not a WAV or Ogg Vorbis file", "data truncated:
// 100 of 400 bytes"); it stays empty for a clean decode.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/assets.h"

namespace engine {

std::shared_ptr<AudioClip> decodeAudio(std::span<const std::uint8_t> bytes, const std::string& path,
                                       std::string* problem = nullptr);

}  // namespace engine
