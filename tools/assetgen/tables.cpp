/*
 * Reads a directory of JSON files into one Tables value and stops at the first entry that breaks a
 * rule. Tables::load runs one loader per file; each makes a Reader that fetches typed fields and
 * throws a TableError naming the file and the entry. The loaders append to the shared Tables, and
 * order matters where one table refers to another: fusion pairs are checked against buildings
 * already loaded. Afterwards the lookup methods find entries by name with a plain scan and return
 * pointers into the loaded vectors.
 */
#include "tools/assetgen/tables.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

using nlohmann::json;

// Reading context: the file being read, for error messages.
struct Reader {
    // Serves both as the name joined to the directory and as the prefix of error messages.
    std::string file;

    // The noreturn mark lets functions end in a call to fail without a return value, as size and
    // sideFromName do.
    [[noreturn]] void fail(const std::string& what) const { throw TableError(file + ": " + what); }

    // The whole file is read before parsing, and a syntax error is turned into a TableError so
    // that the message carries the file name.
    json load(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) fail("cannot open the file");
        std::stringstream buffer;
        buffer << in.rdbuf();
        try {
            return json::parse(buffer.str());
        } catch (const json::parse_error& error) {
            fail(std::string("malformed JSON: ") + error.what());
        }
    }

    // Returns a reference into the given node, so the parsed document has to outlive it. That is
    // why each loader keeps its table in a local variable until it is done. A node that is not an
    // object is reported as missing the key.
    const json& field(const json& node, const char* key, const std::string& where) const {
        if (!node.is_object() || !node.contains(key)) fail(where + ": missing \"" + key + "\"");
        return node.at(key);
    }

    std::string text(const json& node, const char* key, const std::string& where) const {
        const json& value = field(node, key, where);
        if (!value.is_string()) fail(where + ": \"" + key + "\" must be text");
        return value.get<std::string>();
    }

    // The fallback covers only an absent key. A key that is present with the wrong type still
    // fails, so a typing mistake in a value is not hidden by the default.
    std::string text(const json& node, const char* key, const std::string& where,
                     const std::string& fallback) const {
        return node.contains(key) ? text(node, key, where) : fallback;
    }

    double number(const json& node, const char* key, const std::string& where) const {
        const json& value = field(node, key, where);
        if (!value.is_number()) fail(where + ": \"" + key + "\" must be a number");
        return value.get<double>();
    }

    // As with text, only an absent key gives the fallback; a present null or string is an error.
    double number(const json& node, const char* key, const std::string& where,
                  double fallback) const {
        return node.contains(key) ? number(node, key, where) : fallback;
    }

    // Two things can fail here with different messages: the value is not text, or the text does
    // not parse as a colour.
    Colour colour(const json& node, const char* key, const std::string& where) const {
        auto parsed = Colour::parse(text(node, key, where));
        if (!parsed) fail(where + ": \"" + key + "\" is not a #RRGGBB colour");
        return *parsed;
    }

    Colour colour(const json& node, const char* key, const std::string& where,
                  const Colour& fallback) const {
        return node.contains(key) ? colour(node, key, where) : fallback;
    }

    // Hands back a reference, not a copy, so callers can loop over it directly while their
    // document is alive.
    const json& array(const json& node, const char* key, const std::string& where) const {
        const json& value = field(node, key, where);
        if (!value.is_array()) fail(where + ": \"" + key + "\" must be a list");
        return value;
    }

    // Checks each element as well as the list itself. An empty list is accepted, and callers that
    // need at least one entry test for that themselves.
    std::vector<std::string> texts(const json& node, const char* key,
                                   const std::string& where) const {
        std::vector<std::string> out;
        for (const json& value : array(node, key, where)) {
            if (!value.is_string()) fail(where + ": \"" + key + "\" must hold text");
            out.push_back(value.get<std::string>());
        }
        return out;
    }

    // A single number means a square: 64 gives 64 by 64, while [128, 64] gives width 128 and
    // height 64. Fractions are cut off by the conversion to int.
    std::pair<int, int> size(const json& node, const std::string& where) const {
        const json& value = field(node, "size", where);
        if (value.is_number()) return {value.get<int>(), value.get<int>()};
        if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number())
            return {value[0].get<int>(), value[1].get<int>()};
        fail(where + ": \"size\" must be a number or [width, height]");
    }
};

// The list is optional, and a missing one gives no placements. Whether that is acceptable is left
// to the caller: readLook may refuse it, loadRoads takes it as it is.
std::vector<Placement> readPlacements(const Reader& reader, const json& entry,
                                      const std::string& where) {
    std::vector<Placement> out;
    if (!entry.contains("items")) return out;
    for (const json& item : reader.array(entry, "items", where)) {
        // Tests length and element types together before anything is read, so the get calls below
        // cannot meet a wrong type. The size test comes before the fifth element is touched, since
        // four-part items have none.
        const bool shaped = item.is_array() && (item.size() == 4 || item.size() == 5) &&
                            item[0].is_string() && item[1].is_number() && item[2].is_number() &&
                            item[3].is_number() && (item.size() == 4 || item[4].is_number());
        if (!shaped)
            reader.fail(where +
                        ": an item must be [emoji, x, y, size] or [emoji, x, y, size, lift]");
        // An item of four parts gets lift 0.
        out.push_back({item[0].get<std::string>(), item[1].get<double>(), item[2].get<double>(),
                       item[3].get<double>(), item.size() == 5 ? item[4].get<double>() : 0.0});
    }
    return out;
}

// Reads one picture description. It is used for a building's normal look, straight from its entry,
// and for the nested big look, so both obey the same rules.
Look readLook(const Reader& reader, const json& entry, const std::string& where) {
    Look look;
    look.ground = reader.text(entry, "ground", where, "plate");
    if (look.ground != "plate" && look.ground != "water" && look.ground != "road")
        reader.fail(where + ": ground must be plate, water or road");
    // The plate colour is required only for plate ground, which is also the default. An entry that
    // names no ground must therefore give a plate colour.
    if (look.ground == "plate") look.plate = reader.colour(entry, "plate", where);
    look.art = reader.text(entry, "art", where, "");
    look.items = readPlacements(reader, entry, where);
    // Road ground may stand alone; plate or water with nothing on it is refused as an unfinished
    // entry.
    if (look.items.empty() && look.art.empty() && look.ground != "road")
        reader.fail(where + ": needs items or art");
    return look;
}

// The result is used as an index into a shape's sides, so an unknown name has to fail here instead
// of giving some default side.
Side sideFromName(const Reader& reader, const std::string& name, const std::string& where) {
    if (name == "up") return kUp;
    if (name == "down") return kDown;
    if (name == "left") return kLeft;
    if (name == "right") return kRight;
    reader.fail(where + ": unknown side \"" + name + "\"");
}

// The same rule for corners, whose result indexes the dots of a water shape.
Corner cornerFromName(const Reader& reader, const std::string& name, const std::string& where) {
    if (name == "up_right") return kUpRight;
    if (name == "up_left") return kUpLeft;
    if (name == "down_left") return kDownLeft;
    if (name == "down_right") return kDownRight;
    reader.fail(where + ": unknown corner \"" + name + "\"");
}

void loadElements(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"elements.json"};
    json table = reader.load(dir / reader.file);
    if (!table.is_array()) reader.fail("must be a list");
    for (const json& entry : table) {
        // The name is read first because it labels the errors for the remaining fields of the
        // entry.
        const std::string name = reader.text(entry, "name", "element");
        tables.elements.push_back(
            {name, reader.text(entry, "gloss", name), reader.text(entry, "emoji", name),
             reader.colour(entry, "colour", name), reader.colour(entry, "light", name)});
    }
}

// Each building needs a normal look and may have a big one. The normal look shares the entry with
// kind, value and gloss, while the big look sits in its own object.
void loadBuildings(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"buildings.json"};
    json table = reader.load(dir / reader.file);
    std::set<int> values;
    for (const json& entry : reader.array(table, "kinds", "table")) {
        BuildingKind building;
        building.kind = reader.text(entry, "kind", "kind");
        building.value = int(reader.number(entry, "value", building.kind));
        building.gloss = reader.text(entry, "gloss", building.kind);
        building.small = readLook(reader, entry, building.kind);
        // Left unset when absent, which loadFusion later tests to see whether a building can be
        // the result of a fusion.
        if (entry.contains("big"))
            building.big = readLook(reader, entry.at("big"), building.kind + " (big)");
        // The set remembers the values seen so far, and insert reports false for a repeat. The
        // comparison is made after conversion to int, so 2.2 and 2.9 would both count as 2 and
        // clash.
        if (!values.insert(building.value).second)
            reader.fail(building.kind + ": value used twice");
        tables.buildings.push_back(std::move(building));
    }
}

// Must run after loadBuildings, because both names of a pair are looked up among the loaded
// buildings. The pairs end up one to one: a small kind has one result, and a big kind has one
// source.
void loadFusion(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"fusion.json"};
    json table = reader.load(dir / reader.file);
    if (!table.is_array()) reader.fail("must be a list");
    std::set<std::string> smalls, bigs;
    for (const json& entry : table) {
        FusionPair pair{reader.text(entry, "small", "pair"), reader.text(entry, "big", "pair")};
        if (!tables.building(pair.small)) reader.fail(pair.small + ": not a building kind");
        // The pointer stays valid through the checks since this loader does not add to the
        // buildings vector.
        const BuildingKind* big = tables.building(pair.big);
        if (!big) reader.fail(pair.big + ": not a building kind");
        // A fusion result needs a picture for its big form, so a kind with only the normal look is
        // refused.
        if (!big->big) reader.fail(pair.big + ": has no big look in buildings.json");
        // With the pair a to b already read, a to c fails here because a is used twice, and c to b
        // fails on the next line because b has two sources. The two sets are separate, so a to b
        // followed by b to c is allowed.
        if (!smalls.insert(pair.small).second) reader.fail(pair.small + ": fuses twice");
        if (!bigs.insert(pair.big).second) reader.fail(pair.big + ": made by two fusions");
        tables.fusion.push_back(pair);
    }
}

// Reads shapes, then styles, then kinds. Styles have to come before kinds, since each kind is
// checked against the styles loaded so far.
void loadRoads(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"roads.json"};
    json table = reader.load(dir / reader.file);
    for (const json& entry : reader.array(table, "shapes", "table")) {
        RoadShape shape;
        shape.name = reader.text(entry, "name", "shape");
        shape.value = int(reader.number(entry, "value", shape.name));
        // Sides not listed keep the shape's initial value. A side listed twice has no further
        // effect, because it only sets the same flag again.
        for (const std::string& side : reader.texts(entry, "sides", shape.name))
            shape.sides[sideFromName(reader, side, shape.name)] = true;
        tables.roadShapes.push_back(shape);
    }
    // Styles are an object keyed by name, not a list, so the key itself becomes the style's name
    // in the map.
    for (auto& [name, entry] : reader.field(table, "styles", "table").items()) {
        RoadStyle style;
        style.halfWidth = reader.number(entry, "half_width", name);
        style.asphalt = reader.colour(entry, "asphalt", name);
        style.kerb = reader.colour(entry, "kerb", name);
        style.mark = reader.colour(entry, "mark", name);
        // Falls back to the mark colour just read, so this line has to stay after the one that
        // sets it.
        style.lanes = reader.colour(entry, "lanes", name, style.mark);
        style.centre = reader.text(entry, "centre", name);
        tables.roadStyles[name] = style;
    }
    for (const json& entry : reader.array(table, "kinds", "table")) {
        RoadKind kind;
        kind.kind = reader.text(entry, "kind", "kind");
        kind.style = reader.text(entry, "style", kind.kind);
        if (!tables.roadStyles.count(kind.style))
            reader.fail(kind.kind + ": unknown style " + kind.style);
        // Stored as plain text and not compared with the shapes read above.
        kind.shapes = reader.text(entry, "shapes", kind.kind);
        kind.overlay = reader.text(entry, "overlay", kind.kind);
        // Tree and flower have default emoji, so a kind names them only to differ.
        kind.tree = reader.text(entry, "tree", kind.kind, "🌳");
        kind.flower = reader.text(entry, "flower", kind.kind, "🌼");
        kind.items = readPlacements(reader, entry, kind.kind);
        tables.roadKinds.push_back(kind);
    }
}

// Works like the road shapes, with corner dots added. Both lists are required, so a shape without
// sides or dots has to say so with an empty list.
void loadWater(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"water.json"};
    json table = reader.load(dir / reader.file);
    for (const json& entry : reader.array(table, "shapes", "table")) {
        WaterShape shape;
        shape.name = reader.text(entry, "name", "shape");
        shape.value = int(reader.number(entry, "value", shape.name));
        for (const std::string& side : reader.texts(entry, "sides", shape.name))
            shape.sides[sideFromName(reader, side, shape.name)] = true;
        for (const std::string& corner : reader.texts(entry, "dots", shape.name))
            shape.dots[cornerFromName(reader, corner, shape.name)] = true;
        tables.waterShapes.push_back(shape);
    }
    const json& colours = reader.field(table, "colours", "table");
    // The colours are given by position, so their order here must follow the field order of the
    // structure.
    tables.waterColours = {reader.colour(colours, "deep", "colours"),
                           reader.colour(colours, "shallow", "colours"),
                           reader.colour(colours, "foam", "colours"),
                           reader.colour(colours, "sand", "colours"),
                           reader.colour(colours, "sand_edge", "colours"),
                           reader.colour(colours, "wave", "colours")};
}

// Fills three independent lists from one file: animals, their animations and the cars. No names
// are compared between them.
void loadAnimals(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"animals.json"};
    json table = reader.load(dir / reader.file);
    for (const json& entry : reader.array(table, "animals", "table")) {
        AnimalInfo info;
        info.name = reader.text(entry, "name", "animal");
        info.gloss = reader.text(entry, "gloss", info.name);
        info.emoji = reader.text(entry, "emoji", info.name);
        info.faces = reader.text(entry, "faces", info.name);
        info.size = reader.number(entry, "size", info.name, 1.0);
        // This goes round the Reader: an absent key gives false, but a value of the wrong type
        // throws a JSON exception, which Tables::load turns into a TableError.
        info.flies = entry.value("flies", false);
        tables.animals.push_back(info);
    }
    for (const json& entry : reader.array(table, "animations", "table")) {
        AnimationInfo info;
        info.name = reader.text(entry, "name", "animation");
        info.gloss = reader.text(entry, "gloss", info.name);
        info.frames = int(reader.number(entry, "frames", info.name));
        info.fps = reader.number(entry, "fps", info.name);
        info.loop = entry.value("loop", true);
        // Refuses zero or negative values, so code that uses an animation can divide by its frame
        // count or its rate. Frames are compared after conversion to int, so 0.5 becomes 0 and
        // fails.
        if (info.frames < 1 || info.fps <= 0) reader.fail(info.name + ": needs frames and fps");
        tables.animations.push_back(info);
    }
    for (const json& entry : reader.array(table, "cars", "table")) {
        CarInfo car;
        car.number = int(reader.number(entry, "number", "car"));
        car.emoji = reader.text(entry, "emoji", "car");
        car.faces = reader.text(entry, "faces", "car");
        tables.cars.push_back(car);
    }
}

// Writes straight into the effects member of the shared tables. Apart from the fireworks, each
// part is a single object with required fields, and the rain edge is the one optional colour.
void loadEffects(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"effects.json"};
    json table = reader.load(dir / reader.file);
    EffectsTable& effects = tables.effects;
    effects.sparkSize = int(reader.number(table, "spark_size", "table"));
    effects.smokeSize = int(reader.number(table, "smoke_size", "table"));
    const json& night = reader.field(table, "night", "table");
    effects.nightSize = int(reader.number(night, "size", "night"));
    effects.night = reader.colour(night, "colour", "night");
    const json& rain = reader.field(table, "rain", "table");
    effects.rainWidth = int(reader.number(rain, "width", "rain"));
    effects.rainHeight = int(reader.number(rain, "height", "rain"));
    effects.rain = reader.colour(rain, "colour", "rain");
    // Without its own colour the edge takes the rain colour, which must already be set at this
    // point.
    effects.rainEdge = reader.colour(rain, "edge", "rain", effects.rain);
    const json& snow = reader.field(table, "snow", "table");
    effects.snowSize = int(reader.number(snow, "size", "snow"));
    effects.snow = reader.colour(snow, "colour", "snow");
    for (const json& entry : reader.array(table, "fireworks", "table")) {
        Firework firework;
        firework.name = reader.text(entry, "name", "firework");
        for (const std::string& colourText : reader.texts(entry, "colours", firework.name)) {
            // Parsed here directly because Reader's colour function works on a named field, not on
            // an element of a list.
            auto colour = Colour::parse(colourText);
            if (!colour) reader.fail(firework.name + ": bad colour " + colourText);
            firework.colours.push_back(*colour);
        }
        // An empty list passes the loop above without complaint, so it needs this separate check.
        if (firework.colours.empty()) reader.fail(firework.name + ": needs colours");
        effects.fireworks.push_back(firework);
    }
}

// Reads the element styles first, then the tabs of the book, then the list of pictures. Sizes go
// through one helper, so styles and pictures both accept a single number or a pair.
void loadUi(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"ui.json"};
    json table = reader.load(dir / reader.file);
    for (auto& [name, entry] : reader.field(table, "element_styles", "table").items()) {
        ElementStyle style;
        style.path = reader.text(entry, "path", name);
        std::tie(style.width, style.height) = reader.size(entry, name);
        tables.ui.elementStyles[name] = style;
    }
    // Checks the style names that have to exist, so a missing one is reported at loading and not
    // at first use. Further styles are allowed.
    for (const char* needed : {"normal", "selected", "book_icon", "book_tab_selected", "book_tab"})
        if (!tables.ui.elementStyles.count(needed))
            reader.fail(std::string("element_styles: missing ") + needed);
    tables.ui.bookTabs = reader.texts(table, "book_tabs", "table");
    for (const json& entry : reader.array(table, "pictures", "table")) {
        UiPicture picture;
        picture.path = reader.text(entry, "path", "picture");
        picture.type = reader.text(entry, "type", picture.path);
        // Built once and kept for later entries. A new picture type has to be added here too, or
        // the table that uses it is refused.
        static const std::set<std::string> kTypes = {
            "round",  "square", "pill",     "panel", "opening", "window",  "ring", "glow",
            "bubble", "logo",   "gradient", "icon",  "dial",    "spinner", "play", "clouds"};
        if (!kTypes.count(picture.type))
            reader.fail(picture.path + ": unknown type " + picture.type);
        std::tie(picture.width, picture.height) = reader.size(entry, picture.path);
        // The default is the colour a new picture starts with. The next two defaults build on the
        // result: colour2 repeats it and border is a darker form of it, so the order of these
        // lines matters.
        picture.colour = reader.colour(entry, "colour", picture.path, picture.colour);
        picture.colour2 = reader.colour(entry, "colour2", picture.path, picture.colour);
        picture.border = reader.colour(entry, "border", picture.path, picture.colour.darker(0.15));
        picture.emoji = reader.text(entry, "emoji", picture.path, "");
        picture.text = reader.text(entry, "text", picture.path, "");
        // Optional, and the error names the offending text, which helps when one colour in a long
        // list is wrong.
        if (entry.contains("sectors")) {
            for (const std::string& sectorText : reader.texts(entry, "sectors", picture.path)) {
                auto colour = Colour::parse(sectorText);
                if (!colour)
                    reader.fail(picture.path + ": sector \"" + sectorText +
                                "\" is not a #RRGGBB colour");
                picture.sectors.push_back(*colour);
            }
        }
        tables.ui.pictures.push_back(picture);
    }
}

// Reads two kinds of sound: effects built from layers of tones, and spoken effects made from
// lines. Short keys are used for layers, such as t for start, d for length, a for attack and g for
// gain; of the layer's fields only wave and d are required.
void loadSounds(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"sounds.json"};
    json table = reader.load(dir / reader.file);
    for (const json& entry : reader.array(table, "synth", "table")) {
        SynthEffect effect;
        effect.path = reader.text(entry, "path", "effect");
        for (const json& part : reader.array(entry, "layers", effect.path)) {
            SynthLayer layer;
            layer.wave = reader.text(part, "wave", effect.path);
            layer.f0 = reader.number(part, "f0", effect.path, 440);
            // Defaults to f0, so a layer that gives only f0 keeps a steady pitch, and one that
            // gives neither stays at 440.
            layer.f1 = reader.number(part, "f1", effect.path, layer.f0);
            // Note names are taken as plain text here. Synth::render checks them and throws when
            // one is malformed.
            if (part.contains("notes")) layer.notes = reader.texts(part, "notes", effect.path);
            layer.step = reader.number(part, "step", effect.path, 0.08);
            layer.start = reader.number(part, "t", effect.path, 0);
            layer.length = reader.number(part, "d", effect.path);
            layer.attack = reader.number(part, "a", effect.path, 0.005);
            layer.gain = reader.number(part, "g", effect.path, 0.5);
            layer.curve = reader.number(part, "curve", effect.path, 2.0);
            layer.lowPass = reader.number(part, "lp", effect.path, 0);
            if (part.contains("vib")) {
                const json& vibrato = part.at("vib");
                // Only the shape of the pair is checked. If an element is not a number, get throws
                // a JSON exception that Tables::load converts.
                if (!vibrato.is_array() || vibrato.size() != 2)
                    reader.fail(effect.path + ": vib must be [rate, depth]");
                layer.vibRate = vibrato[0].get<double>();
                layer.vibDepth = vibrato[1].get<double>();
            }
            // Comes after all fields are read, but before the layer is stored, so a layer of no
            // length does not get into the tables.
            if (layer.length <= 0) reader.fail(effect.path + ": a layer needs a positive length");
            effect.layers.push_back(layer);
        }
        // Without this key the delay and feedback keep the initial values of the effect.
        if (entry.contains("echo")) {
            const json& echo = entry.at("echo");
            if (!echo.is_array() || echo.size() != 2)
                reader.fail(effect.path + ": echo must be [delay, feedback]");
            effect.echoDelay = echo[0].get<double>();
            effect.echoFeedback = echo[1].get<double>();
        }
        tables.synthEffects.push_back(effect);
    }
    for (const json& entry : reader.array(table, "speech", "table")) {
        SpeechEffect effect;
        effect.path = reader.text(entry, "path", "speech");
        for (const json& part : reader.array(entry, "lines", effect.path)) {
            // Values are placed by position, with pitch before speed, while the functions in
            // Speech take speed before pitch. Keep this order in line with the structure.
            effect.lines.push_back({reader.text(part, "voice", effect.path),
                                    reader.text(part, "text", effect.path),
                                    int(reader.number(part, "pitch", effect.path, 50)),
                                    int(reader.number(part, "speed", effect.path, 140))});
        }
        // A spoken effect with no lines would leave sox without an input, so it is refused here.
        if (effect.lines.empty()) reader.fail(effect.path + ": needs lines");
        // Each list element becomes one sox argument, so an option and its value are two separate
        // entries.
        if (entry.contains("sox")) effect.sox = reader.texts(entry, "sox", effect.path);
        tables.speechEffects.push_back(effect);
    }
}

// Reads the tracks as text patterns and numbers without interpreting them: chords, melody and
// patterns are stored as written. What is checked is that the lists fit the number of bars.
void loadMusic(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"music.json"};
    json table = reader.load(dir / reader.file);
    for (const json& entry : reader.array(table, "tracks", "table")) {
        MusicTrack track;
        track.path = reader.text(entry, "path", "track");
        track.gloss = reader.text(entry, "gloss", track.path, "");
        track.bpm = reader.number(entry, "bpm", track.path);
        track.bars = int(reader.number(entry, "bars", track.path));
        track.chords = reader.texts(entry, "chords", track.path);
        track.melody = reader.texts(entry, "melody", track.path);
        // A track of 8 bars needs exactly 8 chords and 8 melody strings. A shorter list would
        // leave later bars without an entry to read.
        if (int(track.chords.size()) != track.bars || int(track.melody.size()) != track.bars)
            reader.fail(track.path + ": needs one chord and one melody bar per bar");
        for (auto& [name, part] : reader.field(entry, "parts", track.path).items()) {
            // Drums share the parts object with the pitched parts but have other fields, so they
            // go into the track's own members and skip the general case. Their gain is required,
            // while a drum without a pattern gets an empty one.
            if (name == "drums") {
                track.drums = true;
                track.drumGain = reader.number(part, "gain", track.path);
                track.kick = reader.text(part, "kick", track.path, "");
                track.snare = reader.text(part, "snare", track.path, "");
                track.hat = reader.text(part, "hat", track.path, "");
                continue;
            }
            // Any other name is accepted as a part, since the names are not checked against a
            // list.
            track.parts[name] = {reader.text(part, "wave", track.path),
                                 reader.number(part, "gain", track.path),
                                 reader.text(part, "pattern", track.path, "")};
        }
        if (entry.contains("echo")) {
            const json& echo = entry.at("echo");
            if (!echo.is_array() || echo.size() != 2)
                reader.fail(track.path + ": echo must be [delay, feedback]");
            track.echoDelay = echo[0].get<double>();
            track.echoFeedback = echo[1].get<double>();
        }
        tables.music.push_back(track);
    }
}

// Voices and speed are common to the whole script and are stored once; a line holds only its step
// and its texts. Pitch is optional and defaults to 50.
void loadVoice(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"voice.json"};
    json table = reader.load(dir / reader.file);
    VoiceScript& voice = tables.voice;
    voice.chineseVoice = reader.text(table, "chinese_voice", "table");
    voice.englishVoice = reader.text(table, "english_voice", "table");
    voice.speed = int(reader.number(table, "speed", "table"));
    voice.pitch = int(reader.number(table, "pitch", "table", 50));
    for (const json& entry : reader.array(table, "lines", "table")) {
        // All four texts are required, and errors are labelled "line" and do not tell which one is
        // at fault.
        voice.lines.push_back(
            {reader.text(entry, "step", "line"), reader.text(entry, "hanzi", "line"),
             reader.text(entry, "pinyin", "line"), reader.text(entry, "english", "line")});
    }
}

// Both ends belong to the range, so [2, 2] is one cell wide and [2, 4] covers three. Integers are
// demanded because the ends are cell positions, and a reversed pair is an error and is not
// swapped.
std::pair<int, int> span(const Reader& reader, const json& entry, const char* key,
                         const std::string& where) {
    const json& value = reader.field(entry, key, where);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer() || value[0].get<int>() > value[1].get<int>())
        reader.fail(where + ": \"" + key + "\" must be [from, to] with from <= to");
    return {value[0].get<int>(), value[1].get<int>()};
}

// Reads a small map: areas of cells, one big building and freely placed movers. The size must be
// read first, as the areas are checked against it.
void loadPreview(Tables& tables, const std::filesystem::path& dir) {
    Reader reader{"preview_map.json"};
    json table = reader.load(dir / reader.file);
    PreviewMap& preview = tables.preview;
    preview.size = int(reader.number(table, "size", "table"));
    for (const json& entry : reader.array(table, "areas", "table")) {
        PreviewArea area;
        area.kind = reader.text(entry, "kind", "area");
        std::tie(area.fromX, area.toX) = span(reader, entry, "x", area.kind);
        std::tie(area.fromY, area.toY) = span(reader, entry, "y", area.kind);
        area.road = reader.text(entry, "road", area.kind, "");
        // Because the ranges include their end, the largest allowed position is size minus 1: with
        // size 10, an area ending at 9 fits and one ending at 10 does not. Only the low start and
        // the high end need testing, since span has ensured from <= to.
        if (area.toX >= preview.size || area.toY >= preview.size || area.fromX < 0 ||
            area.fromY < 0)
            reader.fail(area.kind + ": outside the map");
        preview.areas.push_back(area);
    }
    const json& big = reader.field(table, "big", "table");
    preview.bigKind = reader.text(big, "kind", "big");
    const json& corner = reader.field(big, "corner", "big");
    // The corner must be whole numbers, as it names a cell. Mover positions below may be
    // fractions, so a mover can stand between cells.
    if (!corner.is_array() || corner.size() != 2 || !corner[0].is_number_integer() ||
        !corner[1].is_number_integer())
        reader.fail("big: \"corner\" must be [x, y]");
    preview.bigX = corner[0].get<int>();
    preview.bigY = corner[1].get<int>();
    for (const json& entry : reader.array(table, "movers", "table")) {
        PreviewMover mover;
        mover.picture = reader.text(entry, "picture", "mover");
        const json& at = reader.field(entry, "at", mover.picture);
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
            reader.fail(mover.picture + ": \"at\" must be [x, y]");
        mover.x = at[0].get<double>();
        mover.y = at[1].get<double>();
        const std::string pivot = reader.text(entry, "pivot", mover.picture);
        // Checked before it is reduced to a flag; otherwise a misspelled pivot would count as an
        // animal.
        if (pivot != "car" && pivot != "animal")
            reader.fail(mover.picture + ": pivot must be car or animal");
        mover.car = pivot == "car";
        preview.movers.push_back(mover);
    }
}

}  // namespace

// Loads everything or throws: the tables are local until the return, so a caller does not see a
// half-filled set. Buildings must stay ahead of fusion; the other loaders do not read each other's
// results.
Tables Tables::load(const std::filesystem::path& dir) {
    Tables tables;
    try {
        loadElements(tables, dir);
        loadBuildings(tables, dir);
        loadFusion(tables, dir);
        loadRoads(tables, dir);
        loadWater(tables, dir);
        loadAnimals(tables, dir);
        loadEffects(tables, dir);
        loadUi(tables, dir);
        loadSounds(tables, dir);
        loadMusic(tables, dir);
        loadVoice(tables, dir);
        loadPreview(tables, dir);
    } catch (const nlohmann::json::exception& error) {
        // Catches type errors from direct reads that bypass Reader's checks. Callers thus have one
        // exception type to handle, though this message cannot name the file. A TableError thrown
        // by a loader is meant to reach the caller with its own text.
        throw TableError(std::string("wrong value type in a table: ") + error.what());
    }
    return tables;
}

// Returns the first match, or null for an unknown kind, so callers must test the result. The
// pointer refers to an element of the vector and stops being valid when the vector grows or the
// Tables object goes away.
const BuildingKind* Tables::building(const std::string& kind) const {
    for (const auto& entry : buildings)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

// Looks up by the shape's name, not its number, and gives null when there is none. The pointer has
// the same lifetime as in the building lookup.
const RoadShape* Tables::roadShape(const std::string& name) const {
    for (const auto& entry : roadShapes)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Matches the kind's own name; its style and its shapes play no part in the search.
const RoadKind* Tables::roadKind(const std::string& kind) const {
    for (const auto& entry : roadKinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

// Water shapes are kept apart from road shapes, so the same name may exist in both and each lookup
// finds its own.
const WaterShape* Tables::waterShape(const std::string& name) const {
    for (const auto& entry : waterShapes)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace assetgen
