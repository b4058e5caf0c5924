#pragma once
// A small synthesiser for sound effects and music: tones of a few wave kinds
// (sine, triangle, square, saw, noise, plucked string, FM bell) with a pitch
// sweep, vibrato, a low-pass filter and an attack-then-fade envelope, mixed
// into a sample buffer. Tones can wrap round the end of the buffer, which is
// how music loops are made seamless. Noise and plucks draw from a seeded
// generator, so the same table gives the same samples.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/tables.h"

namespace assetgen {

struct Tone {
    std::string wave = "sine";
    double f0 = 440, f1 = 440;  // start and end frequency, Hz
    double start = 0, length = 0.2, attack = 0.005, gain = 0.5, curve = 2, lowPass = 0;
    double vibRate = 0, vibDepth = 0;  // Hz, semitones
    uint32_t seed = 1;
};

class Synth {
  public:
    // Frequency of a note name such as "A4", "C#5" or "Bb3"; nothing if malformed.
    static std::optional<double> noteFrequency(const std::string& note);

    // Mixes the tone into `buffer` (growing it unless `wrap` is set, in which
    // case samples past the end continue at the start).
    static void addTone(std::vector<float>& buffer, const Tone& tone, bool wrap);

    // A feedback echo; with `wrap` the echo of the end rings on at the start.
    static void echo(std::vector<float>& buffer, double delay, double feedback, bool wrap);

    // Scales the buffer so that its peak is `peak` (quiet buffers are left alone).
    static void normalise(std::vector<float>& buffer, double peak);

    // Renders a sound effect from its table entry. Throws TableError on a bad note name.
    static std::vector<float> render(const SynthEffect& effect);
};

}  // namespace assetgen
