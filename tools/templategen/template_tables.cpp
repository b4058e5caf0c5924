/*
 * Reads five JSON tables and checks them against each other before handing them on as one
 * TemplateTables. The building catalogue comes first, then the fusion pairs are checked against
 * it, and then the template rows against both; effects are built separately from the element list.
 * Each check reports through Reader::fail, which throws a TableError naming the table, so the
 * caller gets either complete tables or an exception.
 */
#include "tools/templategen/template_tables.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace templategen {

namespace {

using nlohmann::json;

// Bound to one table so that its name leads every message. `field` and `list` return references
// into the caller's json, which must outlive them; `text` and `pair` return copies.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& what) const { throw TableError(file_ + ": " + what); }

    json load(const std::filesystem::path& folder) const {
        std::ifstream in(folder / file_);
        if (!in) fail("cannot be read");
        // With exceptions turned off, a syntax error comes back as a discarded value and can be
        // reported as a TableError, the one type that main catches.
        json table = json::parse(in, nullptr, false);
        if (table.is_discarded()) fail("is not valid JSON");
        return table;
    }
    const json& field(const json& object, const char* name, const std::string& where) const {
        // Only a missing key fails. A key holding null passes, which loadBuildings uses to tell
        // "fusion": null from a forgotten entry.
        if (!object.is_object() || !object.contains(name)) fail(where + ": no \"" + name + "\"");
        return object.at(name);
    }
    std::string text(const json& object, const char* name, const std::string& where) const {
        const json& value = field(object, name, where);
        if (!value.is_string() || value.get<std::string>().empty()) {
            fail(where + ": \"" + name + "\" must be a non-empty text");
        }
        return value.get<std::string>();
    }
    std::array<double, 2> pair(const json& object, const char* name,
                               const std::string& where) const {
        const json& value = field(object, name, where);
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
            !value[1].is_number()) {
            fail(where + ": \"" + name + "\" must be two numbers");
        }
        return {value[0].get<double>(), value[1].get<double>()};
    }
    const json& list(const json& node, const std::string& where) const {
        if (!node.is_array()) fail(where + " must be a list");
        return node;
    }

  private:
    std::string file_;
};

// `size` is required and `pivot` keeps its default when absent. `offset` is required if
// `withOffset` is set and is otherwise not read, even when present.
RectLook readLook(const Reader& reader, const json& entry, const std::string& where,
                  bool withOffset) {
    RectLook look;
    look.size = reader.pair(entry, "size", where);
    if (entry.contains("pivot")) look.pivot = reader.pair(entry, "pivot", where);
    if (withOffset) look.offset = reader.pair(entry, "offset", where);
    if (entry.contains("body")) {
        for (const json& point : reader.list(entry.at("body"), where + ": body")) {
            double x = 0, y = 0;
            char rest = 0;
            // The extra %c catches anything after the second number: "1,2" yields 2 conversions,
            // "1,2x" yields 3 and "1" yields 1, so only the first passes. The type is tested first
            // because get would throw the library's own exception.
            if (!point.is_string() ||
                std::sscanf(point.get<std::string>().c_str(), "%lf,%lf%c", &x, &y, &rest) != 2) {
                reader.fail(where + ": body: every point must be a text \"x,y\"");
            }
            // The original text is stored, not the parsed numbers, which serve only as the check.
            look.body.push_back(point.get<std::string>());
        }
        // An empty list fails here as well; a look without a body has to leave the key out.
        if (look.body.size() < 3) reader.fail(where + ": body needs at least three points");
    }
    return look;
}

// The kinds the asset tables know, in their order.
std::vector<std::string> catalogueKinds(const std::filesystem::path& source) {
    Reader reader("buildings.json");
    const json table = reader.load(source);
    std::vector<std::string> kinds;
    for (const json& entry : reader.list(reader.field(table, "kinds", "table"), "kinds")) {
        kinds.push_back(reader.text(entry, "kind", "kind"));
    }
    return kinds;
}

// Small kind -> big kind, checked against the catalogue.
std::map<std::string, std::string> fusionPairs(const std::filesystem::path& source,
                                               const std::set<std::string>& kinds) {
    // The pairs are kept one to one: a kind fuses into one big kind at most, and a big kind has a
    // single small one. That lets loadBuildings turn the map round without losing entries.
    Reader reader("fusion.json");
    const json table = reader.load(source);
    std::map<std::string, std::string> pairs;
    std::set<std::string> bigs;
    for (const json& entry : reader.list(table, "the table")) {
        const std::string small = reader.text(entry, "small", "pair");
        const std::string big = reader.text(entry, "big", "pair " + small);
        if (!kinds.count(small)) reader.fail(small + ": not a building kind");
        if (!kinds.count(big)) reader.fail(big + ": not a building kind");
        if (!pairs.emplace(small, big).second) reader.fail(small + ": fuses twice");
        if (!bigs.insert(big).second) reader.fail(big + ": made by two fusions");
    }
    // Needs its own pass, because a kind can appear as small in an early row and as big in a later
    // one. With A to B and B to C, B is refused; so is a kind that fuses into itself.
    for (const auto& [small, big] : pairs) {
        if (bigs.count(small)) reader.fail(small + ": is a big kind and fuses again");
    }
    return pairs;
}

// Road and water kinds: their one-cell templates carry tile behaviours and
// are written by tools/tilegen, so each file has one writer.
const std::set<std::string> kTileKinds = {"小马路", "大马路", "行道树", "车站",
                                          "隧道",   "加油站", "水"};

void loadBuildings(TemplateTables& tables, const std::filesystem::path& source) {
    const std::vector<std::string> catalogue = catalogueKinds(source);
    const std::set<std::string> kinds(catalogue.begin(), catalogue.end());
    const auto pairs = fusionPairs(source, kinds);
    std::map<std::string, std::string> bigToSmall;
    // Being a map, this sorts by big kind, so the big templates come out in name order and not in
    // the order of fusion.json.
    for (const auto& [small, big] : pairs) bigToSmall[big] = small;

    Reader reader("templates/buildings.json");
    const json table = reader.load(source);
    const json& layout = reader.field(table, "layout", "table");
    tables.smallLook =
        readLook(reader, reader.field(layout, "small", "layout"), "layout small", false);
    tables.bigLook = readLook(reader, reader.field(layout, "big", "layout"), "layout big", true);

    // Holds small and big kinds alike: the rows look themselves up here, and so does the loop over
    // the big kinds at the end.
    std::set<std::string> open;
    if (table.contains("open")) {
        for (const json& entry : reader.list(table.at("open"), "open")) {
            const std::string kind = entry.is_string() ? entry.get<std::string>() : "";
            if (!kinds.count(kind)) reader.fail("open: " + kind + ": not a building kind");
            open.insert(kind);
        }
    }

    std::set<std::string> seen;
    for (const json& row : reader.list(reader.field(table, "kinds", "table"), "kinds")) {
        SmallBuilding building;
        building.kind = reader.text(row, "kind", "row");
        building.picture = reader.text(row, "picture", building.kind);
        building.open = open.count(building.kind) > 0;
        // The key must be present even for a kind that does not fuse, which says so with null and
        // leaves `building.fusion` unset.
        const json& fusion = reader.field(row, "fusion", building.kind);
        if (!fusion.is_null()) building.fusion = reader.text(row, "fusion", building.kind);
        if (row.contains("components")) {
            for (const json& component :
                 reader.list(row.at("components"), building.kind + ": components")) {
                if (!component.is_object() || !component.contains("type") ||
                    !component.at("type").is_string()) {
                    reader.fail(building.kind + ": every component needs a \"type\"");
                }
                // Only the presence of a text "type" is checked; the component is passed on whole
                // as JSON text.
                building.extraComponents.push_back(component.dump());
            }
        }
        if (!kinds.count(building.kind))
            reader.fail(building.kind + ": not a building kind of buildings.json");
        if (kTileKinds.count(building.kind))
            reader.fail(building.kind + ": a tile kind, its template is written by tools/tilegen");
        if (!seen.insert(building.kind).second) reader.fail(building.kind + ": listed twice");

        // fusion.json decides and the row has to repeat it. If it pairs A with B, the row of A
        // must say B, while the row of a kind that is not a small one, B included, must say null.
        std::optional<std::string> expected;
        if (auto it = pairs.find(building.kind); it != pairs.end()) expected = it->second;
        if (building.fusion != expected) {
            reader.fail(building.kind + ": fusion must be " + expected.value_or("null") +
                        " to agree with fusion.json");
        }
        // The move empties `building`, so every check that uses its fields has to stand above this
        // line.
        tables.small.push_back(std::move(building));
    }
    // Together with the check for repeated rows, this gives each catalogue kind exactly one row,
    // apart from the tile kinds, which have none. Big kinds need a row too, besides the entry made
    // below.
    for (const std::string& kind : catalogue) {
        if (!seen.count(kind) && !kTileKinds.count(kind)) reader.fail(kind + ": has no row");
    }
    for (const auto& [big, small] : bigToSmall) {
        // Big kinds have no picture entry of their own; the path is put together from the kind's
        // name.
        tables.big.push_back({big, "Buildings/4x4/" + big, small, open.count(big) > 0});
    }
}

void loadEffects(TemplateTables& tables, const std::filesystem::path& source) {
    Reader elementsReader("elements.json");
    const json elementTable = elementsReader.load(source);
    std::vector<std::string> elements;
    for (const json& entry : elementsReader.list(elementTable, "the table")) {
        elements.push_back(elementsReader.text(entry, "name", "element"));
    }

    Reader reader("templates/effects.json");
    const json table = reader.load(source);
    const json& vfx = reader.field(table, "vfx", "table");
    const std::string pattern = reader.text(vfx, "picture", "vfx");
    const std::string token = "{element}";
    // The position is found once and stays valid for every element, because each pass edits a new
    // copy of the pattern. Only the first {element} is replaced.
    const auto at = pattern.find(token);
    if (at == std::string::npos) reader.fail("vfx: the picture must contain " + token);
    const std::string sparkles = reader.text(vfx, "effect", "vfx");
    for (const std::string& element : elements) {
        std::string picture = pattern;
        picture.replace(at, token.size(), element);
        // Every element shares the sparkle effect and the look read from the one vfx entry, so
        // elements differ only in name and picture. An empty element list adds nothing here.
        tables.effects.push_back(
            {"VFX/" + element, sparkles, picture, readLook(reader, vfx, "vfx", false), true});
    }
    const json& smoke = reader.field(table, "smoke", "table");
    // Smoke does not depend on the elements: it is added once, after them, and its picture is used
    // exactly as written.
    tables.effects.push_back({"Smoke", reader.text(smoke, "effect", "smoke"),
                              reader.text(smoke, "picture", "smoke"),
                              readLook(reader, smoke, "smoke", false), false});
}

}  // namespace

// The result is built in a local, so an error in the effect tables also discards the buildings
// already read. The two loaders fill separate lists; their order decides only which table's error
// is reported first.
TemplateTables TemplateTables::load(const std::filesystem::path& source) {
    TemplateTables tables;
    loadBuildings(tables, source);
    loadEffects(tables, source);
    return tables;
}

}  // namespace templategen
