// The template tables: the real ones load and agree with each other, a
// table that breaks a rule is refused with the file and entry named, and
// the writer leaves whole files or none.

#include "tools/templategen/template_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "tools/templategen/template_writer.h"

namespace templategen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the source tables that a case may edit.
class SourceCopy {
  public:
    // The copy keeps the relative paths of the real folder, so the loader finds its files and
    // names them the same way in messages. The folder name is random because one test may create
    // many copies in a row. A table that the loader starts to need must be added to this list.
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
        // The overload with an error code does not throw. An exception leaving a destructor would
        // end the whole test program.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }
    // Parses the table, lets the case change it and writes it back whole. The reading stream
    // closes with its statement, before the writing one truncates the file. Object keys come back
    // sorted, while lists keep their order.
    void edit(const std::string& file, const std::function<void(json&)>& change) {
        json table = json::parse(std::ifstream(root_ / file));
        change(table);
        std::ofstream(root_ / file) << table.dump();
    }

  private:
    fs::path root_;
};

// Returns a reference into the table, so assigning to a field changes the table that edit writes
// back. A missing kind throws, because a case that silently changed nothing would test nothing.
json& row(json& table, const std::string& kind) {
    for (json& entry : table["kinds"])
        if (entry["kind"] == kind) return entry;
    throw std::runtime_error("no row " + kind);
}

TEST(TemplateTablesTest, TheRealTablesAgree) {
    const auto tables = TemplateTables::load(fs::path(TOWN_SOURCE_DIR) / "assets");
    // Gives 57 small buildings. Together with 16 big ones and 7 effects the real tables describe
    // 80 templates.
    EXPECT_EQ(tables.small.size(), 64u - 7u) << "every kind but the seven road and water kinds";
    EXPECT_EQ(tables.big.size(), 16u);
    EXPECT_EQ(tables.effects.size(), 7u);
    for (const BigBuilding& building : tables.big) {
        const json tree = TemplateWriter::bigTemplate(tables, building);
        // FusionBack is expected at index 1, so a component put before it in the big template
        // breaks this check.
        EXPECT_EQ(tree["components"][1]["type"], "FusionBack");
        EXPECT_EQ(tree["components"][1]["fusionBack"], building.fusionBack);
        EXPECT_EQ(tree["rect"]["anchoredPosition"][0], tables.bigLook.offset[0]);
    }
}

TEST(TemplateTablesTest, BrokenTablesAreRefusedWithTheEntryNamed) {
    // One edit to one file and the complete message that load must then give. The text is compared
    // as a whole, so rewording a message in the loader means changing it here too.
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* message;
    };
    // Some cases depend on the order of rows in the real table: erase(4) must hit 风车, and kinds[0]
    // must be 水上乐园. Reordering or inserting rows there changes the names expected here.
    const Case cases[] = {
        {
            .file = "templates/buildings.json",
            .change = [](json& table) { row(table, "住房")["fusion"] = nullptr; },
            .message =
                "templates/buildings.json: 住房: fusion must be 高楼大厦 to agree with fusion.json",
        },
        {
            .file = "templates/buildings.json",
            .change = [](json& table) { row(table, "风车")["fusion"] = "湖海"; },
            .message =
                "templates/buildings.json: 风车: fusion must be null to agree with fusion.json",
        },
        {
            .file = "templates/buildings.json",
            .change =
                [](json& table) {
                    // The row has every field the others have, so only its kind can be the reason
                    // for the refusal. The braces become one object because each inner pair starts
                    // with a string.
                    table["kinds"].push_back(
                        {{"kind", "水"}, {"picture", "Buildings/1x1/水"}, {"fusion", nullptr}});
                },
            .message = "templates/buildings.json: 水: a tile kind, its template is written by "
                       "tools/tilegen",
        },
        {
            .file = "templates/buildings.json",
            .change = [](json& table) { row(table, "湖海")["fusion"] = "湖海"; },
            .message =
                "templates/buildings.json: 湖海: fusion must be null to agree with fusion.json",
        },
        {
            .file = "templates/buildings.json",
            .change = [](json& table) { table["kinds"].erase(4); },
            .message = "templates/buildings.json: 风车: has no row",
        },
        {
            .file = "templates/buildings.json",
            .change = [](json& table) { table["kinds"].push_back(table["kinds"][0]); },
            .message = "templates/buildings.json: 水上乐园: listed twice",
        },
        {
            .file = "templates/buildings.json",
            .change = [](json& table) { row(table, "学校")["kind"] = "城堡"; },
            .message = "templates/buildings.json: 城堡: not a building kind of buildings.json",
        },
        {
            .file = "templates/buildings.json",
            .change = [](json& table) { row(table, "学校")["picture"] = ""; },
            .message = "templates/buildings.json: 学校: \"picture\" must be a non-empty text",
        },
        {
            .file = "templates/buildings.json",
            .change = [](json& table) { table["layout"]["big"].erase("offset"); },
            .message = "templates/buildings.json: layout big: no \"offset\"",
        },
        {
            .file = "fusion.json",
            .change =
                [](json& table) {
                    // fusion.json already pairs 住房 with 高楼大厦, as the first case shows, so this
                    // second pair gives it two targets.
                    table.push_back({{"small", "住房"}, {"big", "摩天轮"}});
                },
            .message = "fusion.json: 住房: fuses twice",
        },
        {
            .file = "templates/effects.json",
            .change = [](json& table) { table["vfx"]["picture"] = "FX/spark"; },
            .message = "templates/effects.json: vfx: the picture must contain {element}",
        },
        {
            .file = "templates/buildings.json",
            .change =
                [](json& table) {
                    // There are three points, enough for a body, so the count is not at fault.
                    // "-1" has no comma and cannot be split into x and y.
                    table["layout"]["small"]["body"] = {"1,0", "0,1", "-1"};
                },
            .message =
                "templates/buildings.json: layout small: body: every point must be a text \"x,y\"",
        },
        {
            .file = "templates/buildings.json",
            .change =
                [](json& table) {
                    // Both points are well formed, which leaves their number as the only fault.
                    table["layout"]["big"]["body"] = {"1,0", "0,1"};
                },
            .message = "templates/buildings.json: layout big: body needs at least three points",
        },
        {
            .file = "templates/buildings.json",
            .change = [](json& table) { table["open"].push_back("城堡"); },
            .message = "templates/buildings.json: open: 城堡: not a building kind",
        },
    };
    for (const Case& broken : cases) {
        // Made anew in each round and deleted at its end, so the edits of different cases never
        // add up.
        SourceCopy copy;
        copy.edit(broken.file, broken.change);
        // EXPECT_THROW would check only the type. Catching the error here makes its text available
        // for comparison.
        try {
            TemplateTables::load(copy.root());
            // Reached only when load accepted the broken table. Without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << broken.message;
        } catch (const TableError& error) {
            EXPECT_EQ(std::string(error.what()), broken.message);
        }
    }
}

TEST(TemplateTablesTest, FurtherComponentsFollowThePictureAndTheFusion) {
    SourceCopy copy;
    copy.edit("templates/buildings.json", [](json& table) {
        // json::array makes the outer braces a list, here with a single object as its element.
        row(table, "住房")["components"] = json::array({{{"type", "Marker"}, {"speed", 2}}});
    });
    const auto tables = TemplateTables::load(copy.root());
    // The checks sit inside a filtered loop. If 住房 were missing from the result none of them would
    // run, so the count at the end requires exactly one match.
    int found = 0;
    for (const SmallBuilding& building : tables.small) {
        if (building.kind != "住房") continue;
        ++found;
        const auto tree = TemplateWriter::smallTemplate(tables, building);
        // Four components of the building itself plus the one added above. The size is asserted
        // first because the indexes below reach 4.
        ASSERT_EQ(tree["components"].size(), 5u);
        EXPECT_EQ(tree["components"][0]["type"], "Image");
        EXPECT_EQ(tree["components"][1]["type"], "Fusion");
        EXPECT_EQ(tree["components"][2]["type"], "PolygonCollider");
        EXPECT_EQ(tree["components"][3]["type"], "OutWay");
        EXPECT_EQ(tree["components"][4]["type"], "Marker");
        // A field beside "type" has to arrive in the template with its value unchanged.
        EXPECT_EQ(tree["components"][4]["speed"], 2);
    }
    EXPECT_EQ(found, 1);
}

TEST(TemplateTablesTest, UnreadableTablesAreRefused) {
    SourceCopy copy;
    // Opening the stream empties the file, so this text is all that remains. The JSON library's
    // own parse exception would not satisfy the check below; load has to report a TableError.
    std::ofstream(copy.root() / "templates/effects.json") << "{ not json";
    EXPECT_THROW(TemplateTables::load(copy.root()), TableError);
    fs::remove(copy.root() / "fusion.json");
    EXPECT_THROW(TemplateTables::load(copy.root()), TableError);
}

// The writer puts every template under its resource path through a
// temporary and a rename; a folder it cannot create stops it with -1.
TEST(TemplateWriterTest, WritesEveryTemplateAndStopsWhereItCannotWrite) {
    SourceCopy copy;
    const auto tables = TemplateTables::load(copy.root());
    // Lies inside the copy's folder, so the destructor of copy removes the output too.
    const fs::path out = copy.root() / "out";
    // With the real tables this is 57 + 16 + 7 = 80.
    const int expected = int(tables.small.size() + tables.big.size() + tables.effects.size());
    EXPECT_EQ(TemplateWriter(out).writeAll(tables), expected);
    for (const SmallBuilding& building : tables.small) {
        // The kind is UTF-8 text, and u8path converts it to the encoding the platform uses for
        // paths.
        const fs::path file = out / fs::u8path("Prefab/Game/1x1/" + building.kind + ".json");
        ASSERT_TRUE(fs::is_regular_file(file)) << building.kind;
        // ordered_json keeps the keys in the order the file has them, where a plain json would
        // sort them.
        EXPECT_EQ(nlohmann::ordered_json::parse(std::ifstream(file)),
                  TemplateWriter::smallTemplate(tables, building))
            << building.kind;
    }
    // Counts what is really on disk. The number returned by writeAll would not reveal two
    // templates that were written to the same path.
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    EXPECT_EQ(files, expected);

    // A plain file where the 4x4 folder belongs: the first big template
    // fails, the file in the way is left alone and nothing half-written stays.
    const fs::path blocked = copy.root() / "blocked";
    fs::create_directories(blocked / "Prefab/Game");
    std::ofstream(blocked / "Prefab/Game/4x4") << "not a folder";
    // The result is -1, not the number of templates finished before the stop.
    EXPECT_EQ(TemplateWriter(blocked).writeAll(tables), -1);
    EXPECT_TRUE(fs::is_regular_file(blocked / "Prefab/Game/4x4"));
    // Looks only for leftover temporaries. Small templates completed before the stop may remain in
    // the folder.
    for (const auto& entry : fs::recursive_directory_iterator(blocked))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

}  // namespace
}  // namespace templategen
