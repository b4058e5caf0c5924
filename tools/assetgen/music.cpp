/*
 * Renders a track by adding tones bar by bar into one float buffer, then running echo and
 * levelling once over the finished mix. Each bar's chord name becomes a root frequency with
 * semitone intervals, which bass, pad and arpeggio build on; the lead reads that bar's own melody
 * text, and the drums repeat track-wide patterns. One seed counter runs through all bars, so the
 * order in which the parts are played decides which seed a tone gets. A malformed chord or melody
 * entry throws TableError and ends the render.
 */
#include "tools/assetgen/music.h"

#include <cmath>
#include <sstream>

#include "tools/assetgen/synth.h"
#include "tools/assetgen/wav.h"

namespace assetgen {

namespace {

struct Chord {
    double root;  // frequency of the root in octave 3
    // Semitones above the root, lowest first and starting with 0; playArpeggio relies on the list
    // not being empty.
    std::vector<int> intervals;
};

// Reads a letter, an optional # or b, an optional m for minor and an optional 7. "F#m7" gives the
// root F#3 and the intervals 0, 3, 7, 10.
Chord parseChord(const MusicTrack& track, const std::string& name) {
    size_t pos = 1;
    std::string rootName = name.substr(0, 1);
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        rootName += name[1];
        ++pos;
    }
    auto root = Synth::noteFrequency(rootName + "3");
    if (!root) throw TableError(track.path + ": bad chord " + name);
    Chord chord{*root, {0, 4, 7}};
    std::string rest = name.substr(pos);
    if (!rest.empty() && rest[0] == 'm') {
        chord.intervals = {0, 3, 7};
        rest = rest.substr(1);
    }
    // After the optional m only "7" or nothing may remain. "Cmaj7" loses its m, leaves "aj7" and
    // is rejected.
    if (rest == "7") {
        chord.intervals.push_back(10);
    } else if (!rest.empty()) {
        throw TableError(track.path + ": bad chord " + name);
    }
    return chord;
}

// Twelve semitones double the frequency, so 7 semitones multiply it by about 1.498.
double transpose(double frequency, int semitones) {
    return frequency * std::pow(2.0, semitones / 12.0);
}

// Common settings for the pitched parts. Callers adjust the result where they differ: the pad
// replaces attack and curve, the lead and arpeggio add a seed.
Tone partTone(const MusicPart& part, double frequency, double start, double length) {
    Tone tone;
    tone.wave = part.wave;
    tone.f0 = tone.f1 = frequency;
    tone.start = start;
    tone.length = length;
    tone.gain = part.gain;
    tone.attack = 0.012;
    tone.curve = 1.6;
    return tone;
}

// What every part of one bar is played with: the loop it is mixed into, the
// bar's start and chord, the length of a beat, and the seed of the next
// noisy or plucked tone (taken in order, so a track always sounds the same).
struct Bar {
    // Bar holds references into render's locals, and the chord lives for one bar only, so a Bar
    // must not be kept beyond its loop pass.
    std::vector<float>& loop;
    const MusicTrack& track;
    int number;
    double start;
    double beat;
    const Chord& chord;
    // A reference, so numbers taken by one part stay taken for the next part and the next bar,
    // even through a const Bar.
    uint32_t& seed;
};

// The bar's melody: "note:beats" entries, "-" for a rest.
void playLead(const Bar& bar, const MusicPart& part) {
    // Read only when the track has a lead part; melody then needs an entry for each bar.
    std::istringstream notes(bar.track.melody[bar.number]);
    std::string item;
    double at = bar.start;
    while (notes >> item) {
        const size_t colon = item.find(':');
        if (colon == std::string::npos)
            throw TableError(bar.track.path + ": bad melody entry " + item);
        // atof gives 0 for text that is no number, so "C4:x" fails the check below just as a zero
        // or negative length does. Rests need a length too, as in "-:1".
        const double beats = std::atof(item.c_str() + colon + 1);
        if (beats <= 0) throw TableError(bar.track.path + ": bad melody entry " + item);
        const std::string note = item.substr(0, colon);
        if (note != "-") {
            auto frequency = Synth::noteFrequency(note);
            if (!frequency) throw TableError(bar.track.path + ": bad melody note " + note);
            const bool rings = part.wave == "pluck" || part.wave == "bell";
            // Plucks and bells ring 1.6 times their written length, over the next note; other
            // waves stop at 0.95 to leave a small gap. At 120 bpm a one-beat note lasts 0.8 s or
            // 0.475 s.
            Tone tone = partTone(part, *frequency, at, beats * bar.beat * (rings ? 1.6 : 0.95));
            tone.seed = bar.seed++;
            if (!rings) tone.vibRate = 5, tone.vibDepth = 0.08;
            Synth::addTone(bar.loop, tone, true);
        }
        // Moves on by the written length, not the sounding one, so overlaps and gaps do not shift
        // later notes. Rests advance the time but take no seed.
        at += beats * bar.beat;
    }
}

// Plays an octave below the chord root and uses only root and fifth, so minor and seventh chords
// sound the same here. An unknown pattern falls through to one note held for nearly the whole bar.
// No seeds are taken.
void playBass(const Bar& bar, const MusicPart& part) {
    const double root = bar.chord.root / 2;
    const double fifth = transpose(root, 7);
    const double beat = bar.beat;
    if (part.pattern == "bounce") {
        for (int step = 0; step < 4; ++step)
            Synth::addTone(
                bar.loop,
                partTone(part, step % 2 ? fifth : root, bar.start + step * beat, beat * 0.9), true);
    } else if (part.pattern == "root_fifth") {
        Synth::addTone(bar.loop, partTone(part, root, bar.start, beat * 1.9), true);
        Synth::addTone(bar.loop, partTone(part, fifth, bar.start + 2 * beat, beat * 1.9), true);
    } else {
        Synth::addTone(bar.loop, partTone(part, root, bar.start, beat * 3.9), true);
    }
}

void playPad(const Bar& bar, const MusicPart& part) {
    for (int interval : bar.chord.intervals) {
        // Lasts 4.2 beats in a 4-beat bar, so each chord overlaps the start of the next one.
        Tone tone =
            partTone(part, transpose(bar.chord.root * 2, interval), bar.start, bar.beat * 4.2);
        // The attack takes a full beat in place of partTone's 12 ms, so the chord swells in.
        tone.attack = bar.beat;
        tone.curve = 0.6;
        Synth::addTone(bar.loop, tone, true);
    }
}

void playArpeggio(const Bar& bar, const MusicPart& part) {
    for (int step = 0; step < 8; ++step) {
        // Cycles through the chord and moves up an octave from step 4. A major triad gives 0, 4,
        // 7, 0, 16, 19, 12, 16; with a seventh it climbs evenly: 0, 4, 7, 10, 12, 16, 19, 22.
        const int interval =
            bar.chord.intervals[step % bar.chord.intervals.size()] + (step >= 4 ? 12 : 0);
        Tone tone = partTone(part, transpose(bar.chord.root * 4, interval),
                             bar.start + step * bar.beat / 2, bar.beat * 0.9);
        tone.seed = bar.seed++;
        Synth::addTone(bar.loop, tone, true);
    }
}

// Kick, snare and hi-hat on sixteenth steps, where their pattern has an 'x'.
void playDrums(const Bar& bar) {
    const MusicTrack& track = bar.track;
    for (int step = 0; step < 16; ++step) {
        const double at = bar.start + step * bar.beat / 4;
        auto hit = [&](const std::string& pattern) {
            // A pattern shorter than 16 characters is silent on the remaining steps, and an empty
            // one is silent throughout.
            return step < int(pattern.size()) && pattern[step] == 'x';
        };
        if (hit(track.kick)) {
            const Tone kick{.wave = "sine",
                            .f0 = 130,
                            .f1 = 45,
                            .start = at,
                            .length = 0.2,
                            .attack = 0.002,
                            .gain = track.drumGain * 1.6,
                            .curve = 2.5,
                            .seed = bar.seed++};
            Synth::addTone(bar.loop, kick, true);
        }
        // The snare is two tones at the same moment: filtered noise and a shorter triangle body.
        // Only the noise takes a number from the seed counter.
        if (hit(track.snare)) {
            const Tone snare{.wave = "noise",
                             .f0 = 1,
                             .f1 = 1,
                             .start = at,
                             .length = 0.14,
                             .attack = 0.001,
                             .gain = track.drumGain * 0.7,
                             .curve = 3,
                             .lowPass = 4500,
                             .seed = bar.seed++};
            Synth::addTone(bar.loop, snare, true);
            const Tone body{.wave = "triangle",
                            .f0 = 190,
                            .f1 = 150,
                            .start = at,
                            .length = 0.08,
                            .attack = 0.001,
                            .gain = track.drumGain * 0.6,
                            .curve = 2,
                            .seed = 0};
            Synth::addTone(bar.loop, body, true);
        }
        if (hit(track.hat)) {
            const Tone hat{.wave = "noise",
                           .f0 = 1,
                           .f1 = 1,
                           .start = at,
                           .length = 0.035,
                           .attack = 0.001,
                           .gain = track.drumGain * 0.35,
                           .curve = 2,
                           .seed = bar.seed++};
            Synth::addTone(bar.loop, hat, true);
        }
    }
}

}  // namespace

std::vector<float> Music::render(const MusicTrack& track) {
    const double beat = 60.0 / track.bpm;
    // Sized in full at the start, because tones are mixed into position rather than appended.
    // Eight bars at 120 bpm make 16 seconds of samples.
    std::vector<float> loop(size_t(std::lround(loopSeconds(track) * kSampleRate)), 0.0f);
    // Restarts for each render, so one track's sound does not depend on which tracks were rendered
    // before it.
    uint32_t seed = 7;
    const auto part = [&](const char* name) -> const MusicPart* {
        auto found = track.parts.find(name);
        return found == track.parts.end() ? nullptr : &found->second;
    };
    for (int number = 0; number < track.bars; ++number) {
        const Chord chord = parseChord(track, track.chords[number]);
        // The start is computed from the bar number rather than summed up, so rounding does not
        // build up. At 120 bpm bar 3 starts at 6 s.
        const Bar bar{loop, track, number, number * 4 * beat, beat, chord, seed};
        // Keep this order: one more lead note shifts the seeds of every later arpeggio, kick,
        // snare noise and hat tone.
        if (const MusicPart* lead = part("lead")) playLead(bar, *lead);
        if (const MusicPart* bass = part("bass")) playBass(bar, *bass);
        if (const MusicPart* pad = part("pad")) playPad(bar, *pad);
        if (const MusicPart* arpeggio = part("arp")) playArpeggio(bar, *arpeggio);
        if (track.drums) playDrums(bar);
    }
    // Echo comes before levelling, so the final level takes the echoes into account.
    Synth::echo(loop, track.echoDelay, track.echoFeedback, true);
    Synth::normalise(loop, 0.8);
    return loop;
}

}  // namespace assetgen
