// The template tables: the real ones load and agree with each other, and a
// table that breaks a rule is refused with the file and entry named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "tools/templategen/template_tables.h"
#include "tools/templategen/template_writer.h"

namespace templategen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the source tables that a case may edit.
class SourceCopy {
  public:
    SourceCopy() {
        root_ =
            fs::temp_directory_path() / ("templategen-" + std::to_string(std::random_device()()));
        fs::create_directories(root_ / "templates");
        const fs::path source = fs::path(TOWN_SOURCE_DIR) / "assets";
        for (const char* file : {"buildings.json", "fusion.json", "elements.json",
                                 "templates/buildings.json", "templates/effects.json"}) {
            fs::copy_file(source / file, root_ / file);
        }
    }
    ~SourceCopy() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }
    void edit(const std::string& file, const std::function<void(json&)>& change) {
        json j = json::parse(std::ifstream(root_ / file));
        change(j);
        std::ofstream(root_ / file) << j.dump();
    }

  private:
    fs::path root_;
};

json& row(json& table, const std::string& kind) {
    for (json& r : table["kinds"])
        if (r["kind"] == kind) return r;
    throw std::runtime_error("no row " + kind);
}

TEST(TemplateTablesTest, TheRealTablesAgree) {
    const auto tables = TemplateTables::load(fs::path(TOWN_SOURCE_DIR) / "assets");
    EXPECT_EQ(tables.small.size(), 64u - 7u) << "every kind but the seven road and water kinds";
    EXPECT_EQ(tables.big.size(), 16u);
    EXPECT_EQ(tables.effects.size(), 7u);
    for (const BigBuilding& b : tables.big) {
        const json t = TemplateWriter::bigTemplate(tables, b);
        EXPECT_EQ(t["components"][1]["type"], "FusionBack");
        EXPECT_EQ(t["components"][1]["fusionBack"], b.fusionBack);
        EXPECT_EQ(t["rect"]["anchoredPosition"][0], tables.bigLook.offset[0]);
    }
}

TEST(TemplateTablesTest, BrokenTablesAreRefusedWithTheEntryNamed) {
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"templates/buildings.json", [](json& j) { row(j, "住房")["fusion"] = nullptr; },
         "templates/buildings.json: 住房: fusion must be 高楼大厦 to agree with fusion.json"},
        {"templates/buildings.json", [](json& j) { row(j, "风车")["fusion"] = "湖海"; },
         "templates/buildings.json: 风车: fusion must be null to agree with fusion.json"},
        {"templates/buildings.json",
         [](json& j) {
             j["kinds"].push_back(
                 {{"kind", "水"}, {"picture", "Buildings/1x1/水"}, {"fusion", nullptr}});
         },
         "templates/buildings.json: 水: a tile kind, its template is written by tools/tilegen"},
        {"templates/buildings.json", [](json& j) { row(j, "湖海")["fusion"] = "湖海"; },
         "templates/buildings.json: 湖海: fusion must be null to agree with fusion.json"},
        {"templates/buildings.json", [](json& j) { j["kinds"].erase(4); },
         "templates/buildings.json: 风车: has no row"},
        {"templates/buildings.json", [](json& j) { j["kinds"].push_back(j["kinds"][0]); },
         "templates/buildings.json: 水上乐园: listed twice"},
        {"templates/buildings.json", [](json& j) { row(j, "学校")["kind"] = "城堡"; },
         "templates/buildings.json: 城堡: not a building kind of buildings.json"},
        {"templates/buildings.json", [](json& j) { row(j, "学校")["picture"] = ""; },
         "templates/buildings.json: 学校: \"picture\" must be a non-empty text"},
        {"templates/buildings.json", [](json& j) { j["layout"]["big"].erase("offset"); },
         "templates/buildings.json: layout big: no \"offset\""},
        {"fusion.json",
         [](json& j) {
             j.push_back({{"small", "住房"}, {"big", "摩天轮"}});
         },
         "fusion.json: 住房: fuses twice"},
        {"templates/effects.json", [](json& j) { j["vfx"]["picture"] = "FX/spark"; },
         "templates/effects.json: vfx: the picture must contain {element}"},
        {"templates/buildings.json",
         [](json& j) { j["layout"]["small"]["body"] = {"1,0", "0,1", "-1"}; },
         "templates/buildings.json: layout small: body: every point must be a text \"x,y\""},
        {"templates/buildings.json", [](json& j) { j["layout"]["big"]["body"] = {"1,0", "0,1"}; },
         "templates/buildings.json: layout big: body needs at least three points"},
        {"templates/buildings.json", [](json& j) { j["open"].push_back("城堡"); },
         "templates/buildings.json: open: 城堡: not a building kind"},
    };
    for (const Case& c : cases) {
        SourceCopy copy;
        copy.edit(c.file, c.change);
        try {
            TemplateTables::load(copy.root());
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const TableError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(TemplateTablesTest, FurtherComponentsFollowThePictureAndTheFusion) {
    SourceCopy copy;
    copy.edit("templates/buildings.json", [](json& j) {
        row(j, "住房")["components"] = json::array({{{"type", "Marker"}, {"speed", 2}}});
    });
    const auto tables = TemplateTables::load(copy.root());
    int found = 0;
    for (const SmallBuilding& b : tables.small) {
        if (b.kind != "住房") continue;
        ++found;
        const auto t = TemplateWriter::smallTemplate(tables, b);
        ASSERT_EQ(t["components"].size(), 5u);
        EXPECT_EQ(t["components"][0]["type"], "Image");
        EXPECT_EQ(t["components"][1]["type"], "Fusion");
        EXPECT_EQ(t["components"][2]["type"], "PolygonCollider");
        EXPECT_EQ(t["components"][3]["type"], "OutWay");
        EXPECT_EQ(t["components"][4]["type"], "Marker");
        EXPECT_EQ(t["components"][4]["speed"], 2);
    }
    EXPECT_EQ(found, 1);
}

TEST(TemplateTablesTest, UnreadableTablesAreRefused) {
    SourceCopy copy;
    std::ofstream(copy.root() / "templates/effects.json") << "{ not json";
    EXPECT_THROW(TemplateTables::load(copy.root()), TableError);
    fs::remove(copy.root() / "fusion.json");
    EXPECT_THROW(TemplateTables::load(copy.root()), TableError);
}

}  // namespace
}  // namespace templategen
