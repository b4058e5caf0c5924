/*
 * Turns a directory of JSON files into one Tables value, checking shapes and cross-references on
 * the way so that bad data stops the load with a message. A Reader is made per file; its accessors
 * step into the parsed document and throw TableError naming the file and the entry. Tables::load
 * runs the loaders in turn on the same Tables object, and each fills its own part of it. Order
 * counts in two places: fusion pairs are checked against building kinds already loaded, and road
 * kinds against styles read just before them. The lookups at the end search the finished vectors
 * by name.
 */
#include "tools/assetgen/Tables.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

using nlohmann::json;

// Reading context: the file being read, for error messages.
struct Reader {
    // Joined to the directory to open the file and also put in front of each error message, so the
    // two always agree.
    std::string file;

    // Marked noreturn because load, size and the name lookups end in a call to it with no return
    // value after it. If it ever returned, those functions would run off their end.
    [[noreturn]] void fail(const std::string& what) const { throw TableError(file + ": " + what); }

    // Gives the document back by value. The accessors below hand out references into it, so a
    // loader keeps the result in a local that outlives them.
    json load(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) fail("cannot open the file");
        std::stringstream buffer;
        buffer << in.rdbuf();
        try {
            // An empty file also ends up in the catch below, since empty input is not valid JSON.
            return json::parse(buffer.str());
        } catch (const json::parse_error& e) {
            fail(std::string("malformed JSON: ") + e.what());
        }
    }

    // A value that is not an object is reported as missing the key. The reference points into j
    // and is good only while that document lives.
    const json& field(const json& j, const char* key, const std::string& where) const {
        if (!j.is_object() || !j.contains(key)) fail(where + ": missing \"" + key + "\"");
        return j.at(key);
    }

    // Nothing is converted: a bare 5 where "5" is expected fails.
    std::string text(const json& j, const char* key, const std::string& where) const {
        const json& v = field(j, key, where);
        if (!v.is_string()) fail(where + ": \"" + key + "\" must be text");
        return v.get<std::string>();
    }

    // The fallback covers an absent key only. A key that is present goes through the strict
    // overload, so null or a number there still fails. The number and colour pairs below keep the
    // same rule.
    std::string text(const json& j, const char* key, const std::string& where,
                     const std::string& fallback) const {
        return j.contains(key) ? text(j, key, where) : fallback;
    }

    // Whole numbers and fractions both come back as double. Callers that want an integer cast with
    // int(), which drops the fraction, so 3.7 becomes 3.
    double number(const json& j, const char* key, const std::string& where) const {
        const json& v = field(j, key, where);
        if (!v.is_number()) fail(where + ": \"" + key + "\" must be a number");
        return v.get<double>();
    }

    double number(const json& j, const char* key, const std::string& where, double fallback) const {
        return j.contains(key) ? number(j, key, where) : fallback;
    }

    // A value that is not text already fails inside text(); the check here catches text that
    // Colour::parse turns down.
    Colour colour(const json& j, const char* key, const std::string& where) const {
        auto c = Colour::parse(text(j, key, where));
        if (!c) fail(where + ": \"" + key + "\" is not a #RRGGBB colour");
        return *c;
    }

    Colour colour(const json& j, const char* key, const std::string& where,
                  const Colour& fallback) const {
        return j.contains(key) ? colour(j, key, where) : fallback;
    }

    const json& array(const json& j, const char* key, const std::string& where) const {
        const json& v = field(j, key, where);
        if (!v.is_array()) fail(where + ": \"" + key + "\" must be a list");
        return v;
    }

    // An empty list passes and gives an empty vector, so a caller that needs at least one entry
    // tests for it, as loadEffects does for firework colours.
    std::vector<std::string> texts(const json& j, const char* key, const std::string& where) const {
        std::vector<std::string> out;
        for (const json& v : array(j, key, where)) {
            if (!v.is_string()) fail(where + ": \"" + key + "\" must hold text");
            out.push_back(v.get<std::string>());
        }
        return out;
    }

    // One number means a square: 64 gives {64, 64}, while [200, 80] gives {200, 80}. Fractions are
    // cut off by the conversion to int.
    std::pair<int, int> size(const json& j, const std::string& where) const {
        const json& v = field(j, "size", where);
        if (v.is_number()) return {v.get<int>(), v.get<int>()};
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            return {v[0].get<int>(), v[1].get<int>()};
        fail(where + ": \"size\" must be a number or [width, height]");
    }
};

// No "items" key gives an empty list, but an "items" that is not a list fails.
std::vector<Placement> readPlacements(const Reader& r, const json& j, const std::string& where) {
    std::vector<Placement> out;
    if (!j.contains("items")) return out;
    for (const json& item : r.array(j, "items", where)) {
        // The order of the tests matters: indexing a const json list past its end is undefined, so
        // the length is settled before any element is touched, and item[4] is reached only when
        // there are five.
        const bool shaped = item.is_array() && (item.size() == 4 || item.size() == 5) &&
                            item[0].is_string() && item[1].is_number() && item[2].is_number() &&
                            item[3].is_number() && (item.size() == 4 || item[4].is_number());
        if (!shaped)
            r.fail(where + ": an item must be [emoji, x, y, size] or [emoji, x, y, size, lift]");
        // ["🌳", 10, 20, 32] is stored with lift 0.0; a fifth element 6 would make the lift 6.0.
        out.push_back({item[0].get<std::string>(), item[1].get<double>(), item[2].get<double>(),
                       item[3].get<double>(), item.size() == 5 ? item[4].get<double>() : 0.0});
    }
    return out;
}

// Serves a building row twice: once on the row itself and once on its nested "big" object, which
// therefore takes the same keys.
Look readLook(const Reader& r, const json& j, const std::string& where) {
    Look look;
    look.ground = r.text(j, "ground", where, "plate");
    if (look.ground != "plate" && look.ground != "water" && look.ground != "road")
        r.fail(where + ": ground must be plate, water or road");
    // The plate colour is required for this ground alone. As "plate" is also the default, a look
    // that leaves out "ground" must still give the colour.
    if (look.ground == "plate") look.plate = r.colour(j, "plate", where);
    look.art = r.text(j, "art", where, "");
    look.items = readPlacements(r, j, where);
    // A road ground may stand bare; plate and water need something on them.
    if (look.items.empty() && look.art.empty() && look.ground != "road")
        r.fail(where + ": needs items or art");
    return look;
}

// The result is used as an index into the sides of a road or water shape, so an unknown name has
// to throw instead of giving a default index.
Side sideFromName(const Reader& r, const std::string& name, const std::string& where) {
    if (name == "up") return kUp;
    if (name == "down") return kDown;
    if (name == "left") return kLeft;
    if (name == "right") return kRight;
    r.fail(where + ": unknown side \"" + name + "\"");
}

Corner cornerFromName(const Reader& r, const std::string& name, const std::string& where) {
    if (name == "up_right") return kUpRight;
    if (name == "up_left") return kUpLeft;
    if (name == "down_left") return kDownLeft;
    if (name == "down_right") return kDownRight;
    r.fail(where + ": unknown corner \"" + name + "\"");
}

void loadElements(Tables& t, const std::filesystem::path& dir) {
    Reader r{"elements.json"};
    // Keep the equals sign here: with braces, the json type may wrap the document as the single
    // element of a new list.
    json j = r.load(dir / r.file);
    if (!j.is_array()) r.fail("must be a list");
    for (const json& e : j) {
        // The name is read first, with a general word as its place in messages, so that the later
        // errors can point to the entry by name. The other loaders do the same with their name,
        // kind or path.
        const std::string name = r.text(e, "name", "element");
        t.elements.push_back({name, r.text(e, "gloss", name), r.text(e, "emoji", name),
                              r.colour(e, "colour", name), r.colour(e, "light", name)});
    }
}

void loadBuildings(Tables& t, const std::filesystem::path& dir) {
    Reader r{"buildings.json"};
    json j = r.load(dir / r.file);
    std::set<int> values;
    for (const json& k : r.array(j, "kinds", "table")) {
        BuildingKind b;
        b.kind = r.text(k, "kind", "kind");
        // The fraction is dropped before the uniqueness check below, so 3 and 3.7 count as the
        // same value.
        b.value = int(r.number(k, "value", b.kind));
        b.gloss = r.text(k, "gloss", b.kind);
        b.small = readLook(r, k, b.kind);
        // Without the key the big look stays unset, which loadFusion takes to mean that nothing
        // can fuse into this kind.
        if (k.contains("big")) b.big = readLook(r, k.at("big"), b.kind + " (big)");
        // insert reports false in second when the set already held the value.
        if (!values.insert(b.value).second) r.fail(b.kind + ": value used twice");
        t.buildings.push_back(std::move(b));
    }
}

// Needs loadBuildings to have run on the same t; with no kinds loaded, the first pair would be
// refused.
void loadFusion(Tables& t, const std::filesystem::path& dir) {
    Reader r{"fusion.json"};
    json j = r.load(dir / r.file);
    if (!j.is_array()) r.fail("must be a list");
    // Together the sets keep the pairs one to one. After A to B is accepted, A to C fails as
    // fusing twice and C to B as made by two fusions. A chain of A to B and B to C passes, as each
    // kind appears once per column, provided B and C have big looks.
    std::set<std::string> smalls, bigs;
    for (const json& f : j) {
        FusionPair p{r.text(f, "small", "pair"), r.text(f, "big", "pair")};
        if (!t.building(p.small)) r.fail(p.small + ": not a building kind");
        // Points into t.buildings, which stays put because this loop adds only to t.fusion.
        const BuildingKind* big = t.building(p.big);
        if (!big) r.fail(p.big + ": not a building kind");
        if (!big->big) r.fail(p.big + ": has no big look in buildings.json");
        if (!smalls.insert(p.small).second) r.fail(p.small + ": fuses twice");
        if (!bigs.insert(p.big).second) r.fail(p.big + ": made by two fusions");
        t.fusion.push_back(p);
    }
}

void loadRoads(Tables& t, const std::filesystem::path& dir) {
    Reader r{"roads.json"};
    json j = r.load(dir / r.file);
    for (const json& s : r.array(j, "shapes", "table")) {
        RoadShape shape;
        shape.name = r.text(s, "name", "shape");
        shape.value = int(r.number(s, "value", shape.name));
        // ["up", "down"] sets two flags and leaves the others as they were initialised. The order
        // of names does not matter, and a repeated name sets the same flag again.
        for (const std::string& side : r.texts(s, "sides", shape.name))
            shape.sides[sideFromName(r, side, shape.name)] = true;
        t.roadShapes.push_back(shape);
    }
    // Styles are an object keyed by name, and must be read before the kinds below, which look
    // their style up in this map.
    for (auto& [name, s] : r.field(j, "styles", "table").items()) {
        RoadStyle style;
        style.halfWidth = r.number(s, "half_width", name);
        style.asphalt = r.colour(s, "asphalt", name);
        style.kerb = r.colour(s, "kerb", name);
        style.mark = r.colour(s, "mark", name);
        // Lane lines take the colour of the other markings unless given, so mark has to be read
        // first.
        style.lanes = r.colour(s, "lanes", name, style.mark);
        style.centre = r.text(s, "centre", name);
        t.roadStyles[name] = style;
    }
    for (const json& k : r.array(j, "kinds", "table")) {
        RoadKind kind;
        kind.kind = r.text(k, "kind", "kind");
        kind.style = r.text(k, "style", kind.kind);
        // count only looks; indexing the map here would add an empty style under the unknown name
        // and hide the mistake.
        if (!t.roadStyles.count(kind.style)) r.fail(kind.kind + ": unknown style " + kind.style);
        kind.shapes = r.text(k, "shapes", kind.kind);
        kind.overlay = r.text(k, "overlay", kind.kind);
        kind.tree = r.text(k, "tree", kind.kind, "🌳");
        kind.flower = r.text(k, "flower", kind.kind, "🌼");
        kind.items = readPlacements(r, k, kind.kind);
        t.roadKinds.push_back(kind);
    }
}

void loadWater(Tables& t, const std::filesystem::path& dir) {
    Reader r{"water.json"};
    json j = r.load(dir / r.file);
    for (const json& s : r.array(j, "shapes", "table")) {
        WaterShape shape;
        shape.name = r.text(s, "name", "shape");
        shape.value = int(r.number(s, "value", shape.name));
        for (const std::string& side : r.texts(s, "sides", shape.name))
            shape.sides[sideFromName(r, side, shape.name)] = true;
        for (const std::string& corner : r.texts(s, "dots", shape.name))
            shape.dots[cornerFromName(r, corner, shape.name)] = true;
        t.waterShapes.push_back(shape);
    }
    const json& c = r.field(j, "colours", "table");
    // Filled by position, so the order of these six must follow the order of the members in the
    // type of waterColours.
    t.waterColours = {r.colour(c, "deep", "colours"),      r.colour(c, "shallow", "colours"),
                      r.colour(c, "foam", "colours"),      r.colour(c, "sand", "colours"),
                      r.colour(c, "sand_edge", "colours"), r.colour(c, "wave", "colours")};
}

void loadAnimals(Tables& t, const std::filesystem::path& dir) {
    Reader r{"animals.json"};
    json j = r.load(dir / r.file);
    for (const json& a : r.array(j, "animals", "table")) {
        AnimalInfo info;
        info.name = r.text(a, "name", "animal");
        info.gloss = r.text(a, "gloss", info.name);
        info.emoji = r.text(a, "emoji", info.name);
        info.faces = r.text(a, "faces", info.name);
        info.size = r.number(a, "size", info.name, 1.0);
        // A missing key gives false, but a value that is not a boolean makes the library throw.
        // Tables::load turns that into a TableError, without the file name.
        info.flies = a.value("flies", false);
        t.animals.push_back(info);
    }
    for (const json& a : r.array(j, "animations", "table")) {
        AnimationInfo info;
        info.name = r.text(a, "name", "animation");
        info.gloss = r.text(a, "gloss", info.name);
        info.frames = int(r.number(a, "frames", info.name));
        info.fps = r.number(a, "fps", info.name);
        info.loop = a.value("loop", true);
        // Tested after the cast: 0.9 frames becomes 0 and is refused, while 0.5 fps is a fraction
        // of its own and passes.
        if (info.frames < 1 || info.fps <= 0) r.fail(info.name + ": needs frames and fps");
        t.animations.push_back(info);
    }
    for (const json& c : r.array(j, "cars", "table")) {
        CarInfo car;
        // Cars have no name, so their messages just say "car".
        car.number = int(r.number(c, "number", "car"));
        car.emoji = r.text(c, "emoji", "car");
        car.faces = r.text(c, "faces", "car");
        t.cars.push_back(car);
    }
}

void loadEffects(Tables& t, const std::filesystem::path& dir) {
    Reader r{"effects.json"};
    json j = r.load(dir / r.file);
    // A reference, so the values land in t directly.
    EffectsTable& e = t.effects;
    e.sparkSize = int(r.number(j, "spark_size", "table"));
    e.smokeSize = int(r.number(j, "smoke_size", "table"));
    const json& night = r.field(j, "night", "table");
    e.nightSize = int(r.number(night, "size", "night"));
    e.night = r.colour(night, "colour", "night");
    const json& rain = r.field(j, "rain", "table");
    e.rainWidth = int(r.number(rain, "width", "rain"));
    e.rainHeight = int(r.number(rain, "height", "rain"));
    e.rain = r.colour(rain, "colour", "rain");
    // With no "edge" the drop gets an edge in its own colour, read on the line before.
    e.rainEdge = r.colour(rain, "edge", "rain", e.rain);
    const json& snow = r.field(j, "snow", "table");
    e.snowSize = int(r.number(snow, "size", "snow"));
    e.snow = r.colour(snow, "colour", "snow");
    for (const json& f : r.array(j, "fireworks", "table")) {
        Firework fw;
        fw.name = r.text(f, "name", "firework");
        for (const std::string& c : r.texts(f, "colours", fw.name)) {
            // Parsed by hand because colour() reads a key of an object, and these are bare strings
            // in a list.
            auto colour = Colour::parse(c);
            if (!colour) r.fail(fw.name + ": bad colour " + c);
            fw.colours.push_back(*colour);
        }
        if (fw.colours.empty()) r.fail(fw.name + ": needs colours");
        e.fireworks.push_back(fw);
    }
}

void loadUi(Tables& t, const std::filesystem::path& dir) {
    Reader r{"ui.json"};
    json j = r.load(dir / r.file);
    for (auto& [name, s] : r.field(j, "element_styles", "table").items()) {
        ElementStyle style;
        style.path = r.text(s, "path", name);
        std::tie(style.width, style.height) = r.size(s, name);
        t.ui.elementStyles[name] = style;
    }
    // These five must exist whatever else the table holds. The check waits until the whole object
    // is read, as the entries may come in any order.
    for (const char* needed : {"normal", "selected", "book_icon", "book_tab_selected", "book_tab"})
        if (!t.ui.elementStyles.count(needed))
            r.fail(std::string("element_styles: missing ") + needed);
    t.ui.bookTabs = r.texts(j, "book_tabs", "table");
    for (const json& p : r.array(j, "pictures", "table")) {
        UiPicture pic;
        pic.path = r.text(p, "path", "picture");
        pic.type = r.text(p, "type", pic.path);
        // Built once and kept for later rows. The names are the ones that UiArt::picture has a
        // branch for, so a new type has to be added in both places.
        static const std::set<std::string> kTypes = {
            "round",  "square", "pill",     "panel", "opening", "window",  "ring", "glow",
            "bubble", "logo",   "gradient", "icon",  "dial",    "spinner", "play", "clouds"};
        if (!kTypes.count(pic.type)) r.fail(pic.path + ": unknown type " + pic.type);
        std::tie(pic.width, pic.height) = r.size(p, pic.path);
        // The three colours fall back in a chain, so their order is fixed: colour keeps the
        // default of UiPicture, colour2 copies colour, and border is a darker shade of colour.
        pic.colour = r.colour(p, "colour", pic.path, pic.colour);
        pic.colour2 = r.colour(p, "colour2", pic.path, pic.colour);
        pic.border = r.colour(p, "border", pic.path, pic.colour.darker(0.15));
        pic.emoji = r.text(p, "emoji", pic.path, "");
        pic.text = r.text(p, "text", pic.path, "");
        if (p.contains("sectors")) {
            for (const std::string& c : r.texts(p, "sectors", pic.path)) {
                auto colour = Colour::parse(c);
                if (!colour) r.fail(pic.path + ": sector \"" + c + "\" is not a #RRGGBB colour");
                pic.sectors.push_back(*colour);
            }
        }
        t.ui.pictures.push_back(pic);
    }
}

void loadSounds(Tables& t, const std::filesystem::path& dir) {
    Reader r{"sounds.json"};
    json j = r.load(dir / r.file);
    for (const json& s : r.array(j, "synth", "table")) {
        SynthEffect effect;
        effect.path = r.text(s, "path", "effect");
        for (const json& l : r.array(s, "layers", effect.path)) {
            SynthLayer layer;
            layer.wave = r.text(l, "wave", effect.path);
            // An absent f1 copies f0, so a layer that gives only "f0": 300 has 300 in both.
            layer.f0 = r.number(l, "f0", effect.path, 440);
            layer.f1 = r.number(l, "f1", effect.path, layer.f0);
            if (l.contains("notes")) layer.notes = r.texts(l, "notes", effect.path);
            layer.step = r.number(l, "step", effect.path, 0.08);
            layer.t = r.number(l, "t", effect.path, 0);
            layer.d = r.number(l, "d", effect.path);
            layer.a = r.number(l, "a", effect.path, 0.005);
            layer.g = r.number(l, "g", effect.path, 0.5);
            layer.curve = r.number(l, "curve", effect.path, 2.0);
            layer.lp = r.number(l, "lp", effect.path, 0);
            if (l.contains("vib")) {
                const json& v = l.at("vib");
                if (!v.is_array() || v.size() != 2)
                    r.fail(effect.path + ": vib must be [rate, depth]");
                // Only the length of the pair is checked above. An element that is not a number
                // makes get throw, and Tables::load reports it; the echo pairs work the same way.
                layer.vibRate = v[0].get<double>();
                layer.vibDepth = v[1].get<double>();
            }
            // d has no fallback, and zero is refused along with negative lengths.
            if (layer.d <= 0) r.fail(effect.path + ": a layer needs a positive length");
            effect.layers.push_back(layer);
        }
        if (s.contains("echo")) {
            const json& e = s.at("echo");
            if (!e.is_array() || e.size() != 2)
                r.fail(effect.path + ": echo must be [delay, feedback]");
            effect.echoDelay = e[0].get<double>();
            effect.echoFeedback = e[1].get<double>();
        }
        t.synthEffects.push_back(effect);
    }
    for (const json& s : r.array(j, "speech", "table")) {
        SpeechEffect effect;
        effect.path = r.text(s, "path", "speech");
        for (const json& l : r.array(s, "lines", effect.path)) {
            effect.lines.push_back({r.text(l, "voice", effect.path), r.text(l, "text", effect.path),
                                    int(r.number(l, "pitch", effect.path, 50)),
                                    int(r.number(l, "speed", effect.path, 140))});
        }
        // An empty "lines" list is a valid list for array(), so it has to be caught here.
        if (effect.lines.empty()) r.fail(effect.path + ": needs lines");
        if (s.contains("sox")) effect.sox = r.texts(s, "sox", effect.path);
        t.speechEffects.push_back(effect);
    }
}

void loadMusic(Tables& t, const std::filesystem::path& dir) {
    Reader r{"music.json"};
    json j = r.load(dir / r.file);
    for (const json& m : r.array(j, "tracks", "table")) {
        MusicTrack track;
        track.path = r.text(m, "path", "track");
        track.gloss = r.text(m, "gloss", track.path, "");
        track.bpm = r.number(m, "bpm", track.path);
        track.bars = int(r.number(m, "bars", track.path));
        track.chords = r.texts(m, "chords", track.path);
        track.melody = r.texts(m, "melody", track.path);
        // Chords and melody hold one string per bar: with "bars": 8, both lists need exactly 8
        // entries.
        if (int(track.chords.size()) != track.bars || int(track.melody.size()) != track.bars)
            r.fail(track.path + ": needs one chord and one melody bar per bar");
        for (auto& [name, p] : r.field(m, "parts", track.path).items()) {
            // Drums have fields of their own in the track. The continue keeps them out of the
            // parts map and spares them the "wave" that other parts must give.
            if (name == "drums") {
                track.drums = true;
                track.drumGain = r.number(p, "gain", track.path);
                track.kick = r.text(p, "kick", track.path, "");
                track.snare = r.text(p, "snare", track.path, "");
                track.hat = r.text(p, "hat", track.path, "");
                continue;
            }
            track.parts[name] = {r.text(p, "wave", track.path), r.number(p, "gain", track.path),
                                 r.text(p, "pattern", track.path, "")};
        }
        if (m.contains("echo")) {
            const json& e = m.at("echo");
            if (!e.is_array() || e.size() != 2)
                r.fail(track.path + ": echo must be [delay, feedback]");
            track.echoDelay = e[0].get<double>();
            track.echoFeedback = e[1].get<double>();
        }
        t.music.push_back(track);
    }
}

void loadVoice(Tables& t, const std::filesystem::path& dir) {
    Reader r{"voice.json"};
    json j = r.load(dir / r.file);
    VoiceScript& v = t.voice;
    v.chineseVoice = r.text(j, "chinese_voice", "table");
    v.englishVoice = r.text(j, "english_voice", "table");
    v.speed = int(r.number(j, "speed", "table"));
    // Pitch may be left out, unlike the speed above it.
    v.pitch = int(r.number(j, "pitch", "table", 50));
    for (const json& l : r.array(j, "lines", "table")) {
        v.lines.push_back({r.text(l, "step", "line"), r.text(l, "hanzi", "line"),
                           r.text(l, "pinyin", "line"), r.text(l, "english", "line")});
    }
}

}  // namespace

// Either a complete Tables comes back or an exception leaves, so a caller never sees one that is
// half filled.
Tables Tables::load(const std::filesystem::path& dir) {
    Tables t;
    try {
        loadElements(t, dir);
        loadBuildings(t, dir);
        // Has to stay after loadBuildings, whose kinds it checks against.
        loadFusion(t, dir);
        loadRoads(t, dir);
        loadWater(t, dir);
        loadAnimals(t, dir);
        loadEffects(t, dir);
        loadUi(t, dir);
        loadSounds(t, dir);
        loadMusic(t, dir);
        loadVoice(t, dir);
    } catch (const nlohmann::json::exception& e) {
        // Reached by json type errors that no Reader check caught, such as text for "loop". A
        // TableError from a loader passes by this handler unchanged.
        throw TableError(std::string("wrong value type in a table: ") + e.what());
    }
    return t;
}

// Scans in table order and returns the first match, or null when there is none. The pointer leads
// into the vector, so it ends with this Tables object or when the vector is changed. The three
// lookups below work the same way.
const BuildingKind* Tables::building(const std::string& kind) const {
    for (const auto& b : buildings)
        if (b.kind == kind) return &b;
    return nullptr;
}

const RoadShape* Tables::roadShape(const std::string& name) const {
    for (const auto& s : roadShapes)
        if (s.name == name) return &s;
    return nullptr;
}

const RoadKind* Tables::roadKind(const std::string& kind) const {
    for (const auto& k : roadKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

const WaterShape* Tables::waterShape(const std::string& name) const {
    for (const auto& s : waterShapes)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace assetgen
