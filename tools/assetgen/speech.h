#pragma once
// Spoken clips: the tutorial's voice lines in Chinese (espeak-ng's
// cmn-latn-pinyin voice reading tone-numbered pinyin) and English, and the
// characters' voices and cheers (several lines mixed by sox and pitched up).
// Every result is cached by its command lines.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/external_tool.h"
#include "tools/assetgen/tables.h"

namespace assetgen {

class Speech {
  public:
    explicit Speech(const ToolCache& cache) : cache_(cache) {}

    // The WAV bytes, or nothing (and a log line) if a tool failed.
    std::vector<uint8_t> effect(const SpeechEffect& effect) const;
    std::vector<uint8_t> line(const std::string& voice, int speed, int pitch,
                              const std::string& text) const;

  private:
    const ToolCache& cache_;
};

}  // namespace assetgen
