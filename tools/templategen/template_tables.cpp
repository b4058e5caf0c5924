#include "tools/templategen/template_tables.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace templategen {

namespace {

using nlohmann::json;

class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& what) const { throw TableError(file_ + ": " + what); }

    json load(const std::filesystem::path& folder) const {
        std::ifstream in(folder / file_);
        if (!in) fail("cannot be read");
        json j = json::parse(in, nullptr, false);
        if (j.is_discarded()) fail("is not valid JSON");
        return j;
    }
    const json& field(const json& object, const char* name, const std::string& where) const {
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
    const json& list(const json& j, const std::string& where) const {
        if (!j.is_array()) fail(where + " must be a list");
        return j;
    }

  private:
    std::string file_;
};

RectLook readLook(const Reader& r, const json& j, const std::string& where, bool withOffset) {
    RectLook look;
    look.size = r.pair(j, "size", where);
    if (j.contains("pivot")) look.pivot = r.pair(j, "pivot", where);
    if (withOffset) look.offset = r.pair(j, "offset", where);
    if (j.contains("body")) {
        for (const json& point : r.list(j.at("body"), where + ": body")) {
            double x = 0, y = 0;
            char rest = 0;
            if (!point.is_string() ||
                std::sscanf(point.get<std::string>().c_str(), "%lf,%lf%c", &x, &y, &rest) != 2) {
                r.fail(where + ": body: every point must be a text \"x,y\"");
            }
            look.body.push_back(point.get<std::string>());
        }
        if (look.body.size() < 3) r.fail(where + ": body needs at least three points");
    }
    return look;
}

// The kinds the asset tables know, in their order.
std::vector<std::string> catalogueKinds(const std::filesystem::path& source) {
    Reader r("buildings.json");
    const json j = r.load(source);
    std::vector<std::string> kinds;
    for (const json& k : r.list(r.field(j, "kinds", "table"), "kinds")) {
        kinds.push_back(r.text(k, "kind", "kind"));
    }
    return kinds;
}

// Small kind -> big kind, checked against the catalogue.
std::map<std::string, std::string> fusionPairs(const std::filesystem::path& source,
                                               const std::set<std::string>& kinds) {
    Reader r("fusion.json");
    const json j = r.load(source);
    std::map<std::string, std::string> pairs;
    std::set<std::string> bigs;
    for (const json& p : r.list(j, "the table")) {
        const std::string small = r.text(p, "small", "pair");
        const std::string big = r.text(p, "big", "pair " + small);
        if (!kinds.count(small)) r.fail(small + ": not a building kind");
        if (!kinds.count(big)) r.fail(big + ": not a building kind");
        if (!pairs.emplace(small, big).second) r.fail(small + ": fuses twice");
        if (!bigs.insert(big).second) r.fail(big + ": made by two fusions");
    }
    for (const auto& [small, big] : pairs) {
        if (bigs.count(small)) r.fail(small + ": is a big kind and fuses again");
    }
    return pairs;
}

// Road and water kinds: their one-cell templates carry tile behaviours and
// are written by tools/tilegen, so each file has one writer.
const std::set<std::string> kTileKinds = {"小马路", "大马路", "行道树", "车站",
                                          "隧道",   "加油站", "水"};

void loadBuildings(TemplateTables& t, const std::filesystem::path& source) {
    const std::vector<std::string> catalogue = catalogueKinds(source);
    const std::set<std::string> kinds(catalogue.begin(), catalogue.end());
    const auto pairs = fusionPairs(source, kinds);
    std::map<std::string, std::string> bigToSmall;
    for (const auto& [small, big] : pairs) bigToSmall[big] = small;

    Reader r("templates/buildings.json");
    const json j = r.load(source);
    const json& layout = r.field(j, "layout", "table");
    t.smallLook = readLook(r, r.field(layout, "small", "layout"), "layout small", false);
    t.bigLook = readLook(r, r.field(layout, "big", "layout"), "layout big", true);

    std::set<std::string> open;
    if (j.contains("open")) {
        for (const json& k : r.list(j.at("open"), "open")) {
            const std::string kind = k.is_string() ? k.get<std::string>() : "";
            if (!kinds.count(kind)) r.fail("open: " + kind + ": not a building kind");
            open.insert(kind);
        }
    }

    std::set<std::string> seen;
    for (const json& row : r.list(r.field(j, "kinds", "table"), "kinds")) {
        SmallBuilding b;
        b.kind = r.text(row, "kind", "row");
        b.picture = r.text(row, "picture", b.kind);
        b.open = open.count(b.kind) > 0;
        const json& fusion = r.field(row, "fusion", b.kind);
        if (!fusion.is_null()) b.fusion = r.text(row, "fusion", b.kind);
        if (row.contains("components")) {
            for (const json& c : r.list(row.at("components"), b.kind + ": components")) {
                if (!c.is_object() || !c.contains("type") || !c.at("type").is_string()) {
                    r.fail(b.kind + ": every component needs a \"type\"");
                }
                b.extraComponents.push_back(c.dump());
            }
        }
        if (!kinds.count(b.kind)) r.fail(b.kind + ": not a building kind of buildings.json");
        if (kTileKinds.count(b.kind))
            r.fail(b.kind + ": a tile kind, its template is written by tools/tilegen");
        if (!seen.insert(b.kind).second) r.fail(b.kind + ": listed twice");

        std::optional<std::string> expected;
        if (auto it = pairs.find(b.kind); it != pairs.end()) expected = it->second;
        if (b.fusion != expected) {
            r.fail(b.kind + ": fusion must be " + expected.value_or("null") +
                   " to agree with fusion.json");
        }
        t.small.push_back(std::move(b));
    }
    for (const std::string& kind : catalogue) {
        if (!seen.count(kind) && !kTileKinds.count(kind)) r.fail(kind + ": has no row");
    }
    for (const auto& [big, small] : bigToSmall) {
        t.big.push_back({big, "Buildings/4x4/" + big, small, open.count(big) > 0});
    }
}

void loadEffects(TemplateTables& t, const std::filesystem::path& source) {
    Reader elementsReader("elements.json");
    const json elementTable = elementsReader.load(source);
    std::vector<std::string> elements;
    for (const json& e : elementsReader.list(elementTable, "the table")) {
        elements.push_back(elementsReader.text(e, "name", "element"));
    }

    Reader r("templates/effects.json");
    const json j = r.load(source);
    const json& vfx = r.field(j, "vfx", "table");
    const std::string pattern = r.text(vfx, "picture", "vfx");
    const std::string token = "{element}";
    const auto at = pattern.find(token);
    if (at == std::string::npos) r.fail("vfx: the picture must contain " + token);
    const std::string sparkles = r.text(vfx, "effect", "vfx");
    for (const std::string& element : elements) {
        std::string picture = pattern;
        picture.replace(at, token.size(), element);
        t.effects.push_back(
            {"VFX/" + element, sparkles, picture, readLook(r, vfx, "vfx", false), true});
    }
    const json& smoke = r.field(j, "smoke", "table");
    t.effects.push_back({"Smoke",
                         r.text(smoke, "effect", "smoke"),
                         r.text(smoke, "picture", "smoke"),
                         readLook(r, smoke, "smoke", false),
                         false});
}

}  // namespace

TemplateTables TemplateTables::load(const std::filesystem::path& source) {
    TemplateTables t;
    loadBuildings(t, source);
    loadEffects(t, source);
    return t;
}

}  // namespace templategen
