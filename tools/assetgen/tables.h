#pragma once
// The source tables under assets/, read and checked. Every table is a JSON
// file; a missing field, a bad colour or a broken file is reported as a
// TableError naming the file and the entry, before anything is drawn.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/colour.h"

namespace assetgen {

class TableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum Side { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
enum Corner { kUpRight = 0, kUpLeft = 1, kDownLeft = 2, kDownRight = 3 };

struct ElementInfo {
    std::string name, gloss, emoji;
    Colour colour, light;
};

// One emoji standing on a footprint: x from the left corner (-1) to the right
// corner (1), y from the back corner (-1) to the front corner (1), size as a
// fraction of the footprint width.
struct Placement {
    std::string emoji;
    double x = 0, y = 0, size = 0.9;
    double lift = 0;  // raised by this fraction of the footprint width, no shadow
};

struct Look {
    std::string ground = "plate";  // plate, water, road
    Colour plate{0.9, 0.9, 0.9, 1};
    std::string art;  // a vector drawing, or empty
    std::vector<Placement> items;
};

struct BuildingKind {
    int value = 0;
    std::string kind, gloss;
    Look small;
    std::optional<Look> big;
};

struct FusionPair {
    std::string small, big;
};

struct RoadShape {
    int value = 0;
    std::string name;
    std::array<bool, 4> sides{};  // indexed by Side
    int sideCount() const { return sides[0] + sides[1] + sides[2] + sides[3]; }
};

struct RoadStyle {
    double halfWidth = 0.22;
    Colour asphalt, kerb, mark, lanes;
    std::string centre;  // dashes or double
};

struct RoadKind {
    std::string kind, style, shapes, overlay, tree, flower;
    std::vector<Placement> items;
    bool deadEndsOnly() const { return shapes == "dead_ends"; }
};

struct WaterShape {
    int value = 0;
    std::string name;
    std::array<bool, 4> sides{};  // water on that side, indexed by Side
    std::array<bool, 4> dots{};   // land dot in that inner corner, indexed by Corner
};

struct WaterColours {
    Colour deep, shallow, foam, sand, sandEdge, wave;
};

struct AnimalInfo {
    std::string name, gloss, emoji, faces;
    double size = 1.0;
    bool flies = false;
};

struct AnimationInfo {
    std::string name, gloss;
    int frames = 4;
    double fps = 8;
    bool loop = true;
};

struct CarInfo {
    int number = 0;
    std::string emoji, faces;
};

struct Firework {
    std::string name;
    std::vector<Colour> colours;
};

struct EffectsTable {
    int sparkSize = 64, smokeSize = 128, nightSize = 256, rainWidth = 8, rainHeight = 40,
        snowSize = 24;
    Colour night, rain, rainEdge, snow;
    std::vector<Firework> fireworks;
};

struct UiPicture {
    std::string path, type, emoji, text;
    int width = 96, height = 96;
    Colour colour{1, 1, 1, 1}, colour2{1, 1, 1, 1}, border{1, 1, 1, 1};
    // A dial's quarters, one colour per weather in the dial's order.
    std::vector<Colour> sectors;
};

struct ElementStyle {
    std::string path;
    int width = 112, height = 112;
};

struct UiTable {
    std::map<std::string, ElementStyle> elementStyles;
    std::vector<std::string> bookTabs;
    std::vector<UiPicture> pictures;
};

struct SynthLayer {
    std::string wave = "sine";
    double f0 = 440, f1 = 440;
    std::vector<std::string> notes;
    // As in sounds.json: t start, d length, a attack, g gain, lp low-pass cut-off.
    double step = 0.08, start = 0, length = 0.2, attack = 0.005, gain = 0.5, curve = 2.0;
    double lowPass = 0;
    double vibRate = 0, vibDepth = 0;
};

struct SynthEffect {
    std::string path;
    std::vector<SynthLayer> layers;
    double echoDelay = 0, echoFeedback = 0;
};

struct SpeechLine {
    std::string voice, text;
    int pitch = 50, speed = 140;
};

struct SpeechEffect {
    std::string path;
    std::vector<SpeechLine> lines;
    std::vector<std::string> sox;
};

struct MusicPart {
    std::string wave;
    double gain = 0;
    std::string pattern;
};

struct MusicTrack {
    std::string path, gloss;
    double bpm = 120;
    int bars = 8;
    std::vector<std::string> chords, melody;
    std::map<std::string, MusicPart> parts;  // lead, bass, pad, arp
    bool drums = false;
    double drumGain = 0;
    std::string kick, snare, hat;
    double echoDelay = 0, echoFeedback = 0;
};

struct VoiceLine {
    std::string step, hanzi, pinyin, english;
};

struct VoiceScript {
    std::string chineseVoice, englishVoice;
    int speed = 140, pitch = 50;
    std::vector<VoiceLine> lines;
};

// The test map of the map preview (preview_map.json).
struct PreviewArea {
    std::string kind;
    int fromX = 0, toX = 0, fromY = 0, toY = 0;
    std::string road;  // the road shape under a road-side kind
};

struct PreviewMover {
    std::string picture;
    double x = 0, y = 0;
    bool car = false;  // pivoted at its centre; an animal at its feet
};

struct PreviewMap {
    int size = 12;
    std::vector<PreviewArea> areas;  // in order, later ones over earlier ones
    std::string bigKind;
    int bigX = 0, bigY = 0;  // the big building's lowest corner
    std::vector<PreviewMover> movers;
};

struct Tables {
    std::vector<ElementInfo> elements;
    std::vector<BuildingKind> buildings;
    std::vector<FusionPair> fusion;
    std::vector<RoadShape> roadShapes;
    std::vector<RoadKind> roadKinds;
    std::map<std::string, RoadStyle> roadStyles;
    std::vector<WaterShape> waterShapes;
    WaterColours waterColours;
    std::vector<AnimalInfo> animals;
    std::vector<AnimationInfo> animations;
    std::vector<CarInfo> cars;
    EffectsTable effects;
    UiTable ui;
    std::vector<SynthEffect> synthEffects;
    std::vector<SpeechEffect> speechEffects;
    std::vector<MusicTrack> music;
    VoiceScript voice;
    PreviewMap preview;

    // Reads every table from `dir` (the assets/ folder). Throws TableError.
    static Tables load(const std::filesystem::path& dir);

    const BuildingKind* building(const std::string& kind) const;
    const RoadShape* roadShape(const std::string& name) const;
    const RoadKind* roadKind(const std::string& kind) const;
    const WaterShape* waterShape(const std::string& name) const;
};

}  // namespace assetgen
