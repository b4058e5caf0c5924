#include "tools/assetgen/music.h"

#include <cmath>
#include <sstream>

#include "tools/assetgen/synth.h"
#include "tools/assetgen/wav.h"

namespace assetgen {

namespace {

struct Chord {
    double root;  // frequency of the root in octave 3
    std::vector<int> intervals;
};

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
    if (rest == "7") {
        chord.intervals.push_back(10);
    } else if (!rest.empty()) {
        throw TableError(track.path + ": bad chord " + name);
    }
    return chord;
}

double transpose(double f, int semitones) { return f * std::pow(2.0, semitones / 12.0); }

Tone partTone(const MusicPart& part, double f, double start, double length) {
    Tone t;
    t.wave = part.wave;
    t.f0 = t.f1 = f;
    t.start = start;
    t.length = length;
    t.gain = part.gain;
    t.attack = 0.012;
    t.curve = 1.6;
    return t;
}

}  // namespace

std::vector<float> Music::render(const MusicTrack& track) {
    const double beat = 60.0 / track.bpm;
    std::vector<float> loop(size_t(std::lround(loopSeconds(track) * kSampleRate)), 0.0f);
    uint32_t seed = 7;

    for (int bar = 0; bar < track.bars; ++bar) {
        const double barStart = bar * 4 * beat;
        const Chord chord = parseChord(track, track.chords[bar]);

        if (auto it = track.parts.find("lead"); it != track.parts.end()) {
            std::istringstream notes(track.melody[bar]);
            std::string item;
            double at = barStart;
            while (notes >> item) {
                const size_t colon = item.find(':');
                if (colon == std::string::npos)
                    throw TableError(track.path + ": bad melody entry " + item);
                const double beats = std::atof(item.c_str() + colon + 1);
                if (beats <= 0) throw TableError(track.path + ": bad melody entry " + item);
                const std::string note = item.substr(0, colon);
                if (note != "-") {
                    auto f = Synth::noteFrequency(note);
                    if (!f) throw TableError(track.path + ": bad melody note " + note);
                    const bool rings = it->second.wave == "pluck" || it->second.wave == "bell";
                    Tone t = partTone(it->second, *f, at, beats * beat * (rings ? 1.6 : 0.95));
                    t.seed = seed++;
                    if (!rings) t.vibRate = 5, t.vibDepth = 0.08;
                    Synth::addTone(loop, t, true);
                }
                at += beats * beat;
            }
        }
        if (auto it = track.parts.find("bass"); it != track.parts.end()) {
            const double root = chord.root / 2;
            const double fifth = transpose(root, 7);
            const std::string& pattern = it->second.pattern;
            if (pattern == "bounce") {
                for (int b = 0; b < 4; ++b)
                    Synth::addTone(
                        loop,
                        partTone(it->second, b % 2 ? fifth : root, barStart + b * beat, beat * 0.9),
                        true);
            } else if (pattern == "root_fifth") {
                Synth::addTone(loop, partTone(it->second, root, barStart, beat * 1.9), true);
                Synth::addTone(loop, partTone(it->second, fifth, barStart + 2 * beat, beat * 1.9),
                               true);
            } else {
                Synth::addTone(loop, partTone(it->second, root, barStart, beat * 3.9), true);
            }
        }
        if (auto it = track.parts.find("pad"); it != track.parts.end()) {
            for (int interval : chord.intervals) {
                Tone t =
                    partTone(it->second, transpose(chord.root * 2, interval), barStart, beat * 4.2);
                t.attack = beat;
                t.curve = 0.6;
                Synth::addTone(loop, t, true);
            }
        }
        if (auto it = track.parts.find("arp"); it != track.parts.end()) {
            for (int step = 0; step < 8; ++step) {
                const int interval =
                    chord.intervals[step % chord.intervals.size()] + (step >= 4 ? 12 : 0);
                Tone t = partTone(it->second, transpose(chord.root * 4, interval),
                                  barStart + step * beat / 2, beat * 0.9);
                t.seed = seed++;
                Synth::addTone(loop, t, true);
            }
        }
        if (track.drums) {
            for (int step = 0; step < 16; ++step) {
                const double at = barStart + step * beat / 4;
                auto hit = [&](const std::string& pattern) {
                    return step < int(pattern.size()) && pattern[step] == 'x';
                };
                if (hit(track.kick)) {
                    Tone k{"sine", 130, 45, at, 0.2,   0.002, track.drumGain * 1.6,
                           2.5,    0,   0,  0,  seed++};
                    Synth::addTone(loop, k, true);
                }
                if (hit(track.snare)) {
                    Tone s{"noise", 1,    1, at, 0.14,  0.001, track.drumGain * 0.7,
                           3,       4500, 0, 0,  seed++};
                    Synth::addTone(loop, s, true);
                    Tone body{"triangle",           190, 150, at, 0.08, 0.001,
                              track.drumGain * 0.6, 2,   0,   0,  0,    0};
                    Synth::addTone(loop, body, true);
                }
                if (hit(track.hat)) {
                    Tone h{"noise", 1, 1, at, 0.035, 0.001, track.drumGain * 0.35,
                           2,       0, 0, 0,  seed++};
                    Synth::addTone(loop, h, true);
                }
            }
        }
    }
    Synth::echo(loop, track.echoDelay, track.echoFeedback, true);
    Synth::normalise(loop, 0.8);
    return loop;
}

}  // namespace assetgen
