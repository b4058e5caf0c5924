/*
 * Turns a table entry for a sound effect into float samples by adding up simple tones. The render
 * method walks the layers, fills in a Tone for each sweep or note and lets addTone mix it into a
 * shared, growing buffer; then it applies echo, scales the peak and fades the tail, in that order.
 * The methods are static and keep nothing between calls, so the buffer and the seed in each Tone
 * carry all the state. In wrap mode addTone and echo keep the buffer length and treat it as a
 * ring.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/wav.h"

namespace assetgen {

namespace {

// A small fixed linear congruential generator: the same seed, the same noise.
struct Noise {
    uint32_t state;
    // Uses the upper 24 bits, since the low bits of such a generator repeat after short periods.
    // They fit a float exactly, and the result lies from -1 up to but not including 1.
    float next() {
        state = state * 1664525u + 1013904223u;
        return float((state >> 8) & 0xffffff) / float(0x800000) - 1.0f;
    }
};

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pluck, Bell };

// Any name not listed, "sine" included, gives a sine.
Wave waveOf(const std::string& name) {
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    if (name == "pluck") return Wave::Pluck;
    if (name == "bell") return Wave::Bell;
    return Wave::Sine;
}

// Rises in a straight line from 0 to 1 during the attack, then falls as a power of the time left.
// With curve 2, the level halfway through the fall is 0.5 squared, or 0.25. A zero attack skips
// the first division, and the small minimum protects the second when the attack fills the whole
// tone.
double envelope(const Tone& tone, double time) {
    if (time < tone.attack) return time / tone.attack;
    const double rest = std::max(1e-6, tone.length - tone.attack);
    return std::pow(std::max(0.0, 1.0 - (time - tone.attack) / rest), tone.curve);
}

}  // namespace

std::optional<double> Synth::noteFrequency(const std::string& note) {
    // Semitones above C, since octave numbers change at C and not at A.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return std::nullopt;
    int semitone = kSemitone[note[0] - 'A'];
    size_t pos = 1;
    if (note[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (note[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // Rejects a name such as "C#" that has no octave digit.
    if (pos >= note.size()) return std::nullopt;
    int octave = 0;
    for (; pos < note.size(); ++pos) {
        if (note[pos] < '0' || note[pos] > '9') return std::nullopt;
        octave = octave * 10 + (note[pos] - '0');
    }
    // A4 gives (4 + 1) * 12 + 9 = 69 and so exactly 440 Hz. Bb3 gives 4 * 12 + 10 = 58, about 233
    // Hz. A flat on C drops into the octave below without special care.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void Synth::addTone(std::vector<float>& buffer, const Tone& tone, bool wrap) {
    const size_t first = size_t(std::lround(tone.start * kSampleRate));
    const size_t count = size_t(std::lround(tone.length * kSampleRate));
    if (count == 0) return;
    if (!wrap && buffer.size() < first + count) buffer.resize(first + count, 0.0f);
    // An empty ring has no place to wrap to, and the modulo below would divide by zero.
    if (wrap && buffer.empty()) return;

    // The multiplication spreads neighbouring seeds apart, so tones numbered 1, 2, 3 do not start
    // from nearly equal states.
    Noise noise{tone.seed * 2654435761u + 12345u};
    const Wave wave = waveOf(tone.wave);
    std::vector<float> pluck;
    size_t pluckPos = 0;
    if (wave == Wave::Pluck) {
        // The plucked string is a ring of noise one period long, so its length sets the pitch. It
        // is sized from f0 once, which means that sweep and vibrato do not reach this wave. At
        // least two samples are needed to average neighbours.
        pluck.resize(std::max<size_t>(2, size_t(kSampleRate / tone.f0)));
        for (float& sample : pluck) sample = noise.next();
    }
    // Coefficient of a one-pole low-pass filter. A cutoff of 0 gives 1, which lets the sample
    // through unchanged.
    const double lowPassAlpha =
        tone.lowPass > 0 ? 1.0 - std::exp(-2.0 * M_PI * tone.lowPass / kSampleRate) : 1.0;
    // The sweep is exponential, so the frequency changes by a fixed factor per sample.
    const double sweep = std::pow(tone.f1 / tone.f0, 1.0 / double(count));
    // Holds the swept pitch without vibrato; applying vibrato here would let its factors pile up
    // from sample to sample.
    double baseFrequency = tone.f0;
    double phase = 0, modPhase = 0, lowPassed = 0, level = 0;
    for (size_t i = 0; i < count; ++i) {
        const double time = double(i) / kSampleRate;
        double frequency = baseFrequency;
        baseFrequency *= sweep;
        if (tone.vibDepth > 0)
            frequency *=
                std::pow(2.0, tone.vibDepth / 12.0 * std::sin(2 * M_PI * tone.vibRate * time));
        // Adding up small steps keeps the wave continuous while the frequency changes. Computing
        // the phase from time times frequency would make it jump.
        phase += frequency / kSampleRate;
        phase -= std::floor(phase);
        // The envelope moves slowly; recomputing it every 16 samples is inaudible.
        if (i % 16 == 0) level = envelope(tone, time);
        double sample = 0;
        switch (wave) {
            case Wave::Sine:
                sample = std::sin(2 * M_PI * phase);
                break;
            case Wave::Triangle:
                // Runs from 1 at phase 0 down to -1 at phase 0.5 and back.
                sample = 4 * std::fabs(phase - 0.5) - 1;
                break;
            case Wave::Square:
                sample = phase < 0.5 ? 0.8 : -0.8;
                break;
            case Wave::Saw:
                sample = 2 * phase - 1;
                break;
            case Wave::Noise:
                sample = noise.next();
                break;
            case Wave::Pluck: {
                const size_t nextPos = pluckPos + 1 == pluck.size() ? 0 : pluckPos + 1;
                sample = pluck[pluckPos];
                // Averaging with the next sample dulls the high tones on each trip round the ring,
                // and the factor just below 1 makes the string die away.
                pluck[pluckPos] = 0.5f * (pluck[pluckPos] + pluck[nextPos]) * 0.996f;
                pluckPos = nextPos;
                break;
            }
            case Wave::Bell: {
                // The modulator needs its own phase: 3.5 times the wrapped carrier phase would
                // jump by half a turn at each wrap.
                modPhase += 3.5 * frequency / kSampleRate;
                modPhase -= std::floor(modPhase);
                // The modulation depth falls as level to the power 1.5, so the bell loses its
                // brightness faster than its loudness.
                const double index = 3.0 * level * std::sqrt(level);
                sample = std::sin(2 * M_PI * phase + index * std::sin(2 * M_PI * modPhase));
                break;
            }
        }
        lowPassed += lowPassAlpha * (sample - lowPassed);
        const size_t at = first + i;
        const float value = float(lowPassed * level * tone.gain);
        if (wrap)
            buffer[at % buffer.size()] += value;
        else
            buffer[at] += value;
    }
}

void Synth::echo(std::vector<float>& buffer, double delay, double feedback, bool wrap) {
    const size_t delaySamples = size_t(std::lround(delay * kSampleRate));
    if (delaySamples == 0 || feedback <= 0 || buffer.empty()) return;
    if (!wrap) {
        // Leaves room for four more repeats. The loop reads samples that already hold echo, which
        // is what makes it feed back: with feedback 0.5 a click returns at 0.5, 0.25, 0.125 and
        // 0.0625.
        buffer.resize(buffer.size() + delaySamples * 4, 0.0f);
        for (size_t i = delaySamples; i < buffer.size(); ++i)
            buffer[i] += float(feedback) * buffer[i - delaySamples];
        return;
    }
    // Around the loop several times so the echo of the end reaches the start;
    // the dry signal is added once, on the first lap.
    const std::vector<float> dry = buffer;
    std::vector<float> wet(buffer.size(), 0.0f);
    const size_t length = buffer.size();
    for (int lap = 0; lap < 4; ++lap) {
        for (size_t i = 0; i < length; ++i) {
            // Steps back round the ring without going below zero. With length 100 and delay 30,
            // position 10 reads from 80; a delay longer than the loop is folded by the modulo.
            const size_t from = (i + length - delaySamples % length) % length;
            wet[i] = float(feedback) * (dry[from] + wet[from]);
        }
    }
    for (size_t i = 0; i < length; ++i) buffer[i] = dry[i] + wet[i];
}

void Synth::normalise(std::vector<float>& buffer, double peak) {
    float top = 0;
    for (float sample : buffer) top = std::max(top, std::fabs(sample));
    // Near silence is left as it is, which also avoids dividing by zero for an empty or all-zero
    // buffer.
    if (top < 1e-4f) return;
    const float scale = float(peak / top);
    for (float& sample : buffer) sample *= scale;
}

std::vector<float> Synth::render(const SynthEffect& effect) {
    std::vector<float> buffer;
    // Counts up over all layers and notes, so each tone gets its own noise. Adding a layer in the
    // middle changes the seeds of those after it.
    uint32_t seed = 1;
    for (const SynthLayer& layer : effect.layers) {
        Tone tone;
        tone.wave = layer.wave;
        tone.length = layer.length;
        // Keeps at least half of a short tone for the fade.
        tone.attack = std::min(layer.attack, layer.length * 0.5);
        tone.gain = layer.gain;
        tone.curve = layer.curve;
        tone.lowPass = layer.lowPass;
        tone.vibRate = layer.vibRate;
        tone.vibDepth = layer.vibDepth;
        // Without notes the layer is one tone sweeping from f0 to f1. With notes, those two fields
        // are ignored and each note holds a steady pitch.
        if (layer.notes.empty()) {
            tone.f0 = layer.f0;
            tone.f1 = layer.f1;
            tone.start = layer.start;
            tone.seed = seed++;
            addTone(buffer, tone, false);
            continue;
        }
        for (size_t i = 0; i < layer.notes.size(); ++i) {
            auto frequency = noteFrequency(layer.notes[i]);
            if (!frequency) throw TableError(effect.path + ": bad note name " + layer.notes[i]);
            tone.f0 = tone.f1 = *frequency;
            // With start 0 and step 0.08 the third note begins at 0.16 s. Notes longer than the
            // step overlap and are summed.
            tone.start = layer.start + i * layer.step;
            tone.seed = seed++;
            addTone(buffer, tone, false);
        }
    }
    // Echo comes before scaling because it can raise the peak. The fade comes last so that it acts
    // on the finished tail.
    echo(buffer, effect.echoDelay, effect.echoFeedback, false);
    normalise(buffer, 0.85);
    // A short fade so the clip never ends on a click.
    const size_t fade = std::min<size_t>(buffer.size(), kSampleRate / 200);
    // Works backwards from the last sample, which is multiplied by 0. An empty buffer gives a fade
    // of 0 and skips the loop.
    for (size_t i = 0; i < fade; ++i) buffer[buffer.size() - 1 - i] *= float(i) / fade;
    return buffer;
}

}  // namespace assetgen
