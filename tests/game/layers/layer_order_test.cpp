// The layer order of game/ (the table in docs/architecture.md) against the
// tree: every `#include "game/…"` line and every game library named on a
// CMake link line must point to the file's own folder or to a lower layer.
// A folder missing from the table fails too, so a new one gets its place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace town::testing {
namespace {

namespace fs = std::filesystem;

// Folder name → layer number, from the rows "| N | `a` `b` | …" of the
// section "## Layers of game/".
std::map<std::string, int> readLayerTable(const fs::path& doc) {
    // If the document cannot be opened, no line is read and the map stays empty, which
    // TheTableNamesEveryFolderOfGame reports by its own message.
    std::ifstream in(doc);
    std::map<std::string, int> layers;
    bool inSection = false;
    // Only rows whose first cell is a number match, so the heading row and the dashes below it
    // drop out. For "| 3 | `map` `life` |" the first group is "3" and the second holds both folder
    // names.
    const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|)");
    const std::regex folder("`([a-z_]+)`");
    for (std::string line; std::getline(in, line);) {
        // Every second-level heading sets the flag anew, so the next one ends the section. A "###
        // " heading leaves it alone, because its third character is not a space.
        if (line.starts_with("## ")) inSection = line == "## Layers of game/";
        std::smatch cells;
        if (!inSection || !std::regex_search(line, cells, row)) continue;
        const int layer = std::stoi(cells[1]);
        // Copied into a named string because the regex iterators below point into it and need it
        // to outlive the loop.
        const std::string names = cells[2];
        // A cell may name several folders, and each gets the row's number. A folder named twice
        // keeps the number read last.
        for (std::sregex_iterator it(names.begin(), names.end(), folder), end; it != end; ++it)
            layers[(*it)[1]] = layer;
    }
    return layers;
}

// A file that cannot be opened gives an empty string. The link check relies on this: a folder
// without a CMakeLists.txt, or a plain file directly in game/, simply yields no matches.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table is read once, on construction, while the include and link checks walk the tree anew at
// each call. Both return ready messages rather than failing, so the tests can compare them word
// for word.
class LayerCheck {
  public:
    explicit LayerCheck(fs::path root)
        : root_(std::move(root)), layers_(readLayerTable(root_ / "docs/architecture.md")) {}

    const std::map<std::string, int>& layers() const { return layers_; }

    // "game/base/a.h:3 includes game/map/b.h (layer 1 may not reach layer 3)"
    std::vector<std::string> includeViolations() const {
        std::vector<std::string> found;
        // The last quote is escaped because a bare one after the closing parenthesis would end the
        // raw string early. For "game/map/c.h" the groups are "map" and "c.h"; engine headers and
        // angle-bracket includes do not match.
        const std::regex include(R"(^\s*#\s*include\s+"game/([a-z_]+)/([^"]+)\")");
        for (const auto& entry : fs::recursive_directory_iterator(root_ / "game")) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") continue;
            const std::string from = folderOf(entry.path());
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                // Counted before any line is skipped, so the number in a message is the line's
                // place in the file, starting at 1.
                ++number;
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                const std::string where = relative(entry.path()) + ":" + std::to_string(number) +
                                          " includes game/" + match[1].str() + "/" + match[2].str();
                if (auto problem = reach(from, match[1]))
                    found.push_back(where + " (" + *problem + ")");
            }
        }
        return found;
    }

    // "game/base/CMakeLists.txt links game_map (layer 1 may not reach layer 3)"
    std::vector<std::string> linkViolations() const {
        // The owners are collected in a pass of their own, because a link line may name a library
        // from a folder visited later and directory order is not fixed.
        std::map<std::string, std::string> folderOfLibrary;
        const std::regex library(R"(add_library\(\s*(game_[a-z_]+))");
        for (const auto& folder : fs::directory_iterator(root_ / "game")) {
            const std::string text = readAll(folder.path() / "CMakeLists.txt");
            for (std::sregex_iterator it(text.begin(), text.end(), library), end; it != end; ++it)
                folderOfLibrary[(*it)[1]] = folder.path().filename().string();
        }
        std::vector<std::string> found;
        // The text up to the closing parenthesis may span line breaks, so a library on a
        // continuation line of the same call is seen too.
        const std::regex links(R"(target_link_libraries\(([^)]*)\))");
        // Words such as PUBLIC and the engine's libraries do not match and are passed over; only
        // game libraries have layers to compare.
        const std::regex name("game_[a-z_]+");
        for (const auto& folder : fs::directory_iterator(root_ / "game")) {
            const fs::path list = folder.path() / "CMakeLists.txt";
            const std::string text = readAll(list);
            const std::string from = folder.path().filename().string();
            for (std::sregex_iterator it(text.begin(), text.end(), links), end; it != end; ++it) {
                const std::string line = (*it)[1];
                // The first word is the library being linked, named after its own folder.
                std::sregex_iterator names(line.begin(), line.end(), name);
                // Guarded because a call that names no game library gives an iterator already at
                // its end, which must not be advanced.
                if (names != std::sregex_iterator()) ++names;
                for (; names != std::sregex_iterator(); ++names) {
                    const std::string linked = (*names)[0];
                    const auto owner = folderOfLibrary.find(linked);
                    // Without an owner there is no layer to compare, so an unknown library is
                    // reported in its own words instead of passing unnoticed.
                    if (owner == folderOfLibrary.end()) {
                        found.push_back(relative(list) + " links " + linked +
                                        ", which no game folder defines");
                        continue;
                    }
                    if (auto problem = reach(from, owner->second))
                        found.push_back(relative(list) + " links " + linked + " (" + *problem +
                                        ")");
                }
            }
        }
        return found;
    }

  private:
    std::string folderOf(const fs::path& file) const {
        return fs::relative(file, root_ / "game").begin()->string();
    }
    // Uses forward slashes on every platform, so the messages can be compared as fixed strings.
    std::string relative(const fs::path& file) const {
        return fs::relative(file, root_).generic_string();
    }

    // Why `from` may not use `to`, or nothing when it may.
    std::optional<std::string> reach(const std::string& from, const std::string& to) const {
        // Tested before the table is consulted, so a folder may use its own headers even while it
        // has no layer.
        if (from == to) return std::nullopt;
        // The using folder is looked up first, so when neither has a layer the message names that
        // one.
        for (const std::string& folder : {from, to}) {
            if (!layers_.count(folder))
                return "game/" + folder + " has no layer in docs/architecture.md";
        }
        const int own = layers_.at(from), used = layers_.at(to);
        // The layer must be strictly lower. Two folders that share a number may not use each
        // other: from `map` to `life`, both on 3, 3 < 3 fails and the include is reported.
        if (used < own) return std::nullopt;
        return "layer " + std::to_string(own) + " " + from + " may not reach layer " +
               std::to_string(used) + " " + to;
    }

    // Must stay declared before layers_, whose initialiser reads the document through root_;
    // members are initialised in the order of declaration.
    fs::path root_;
    std::map<std::string, int> layers_;
};

// Starts every item on a new line, so a list can follow a message directly; an empty list adds
// nothing.
std::string lines(const std::vector<std::string>& list) {
    std::string text;
    for (const auto& line : list) text += "\n  " + line;
    return text;
}

TEST(GameLayers, TheTableNamesEveryFolderOfGame) {
    const LayerCheck check(TOWN_SOURCE_DIR);
    // Stops here when the table could not be read, instead of reporting every folder as missing.
    ASSERT_FALSE(check.layers().empty()) << "no layer table in docs/architecture.md";
    for (const auto& folder : fs::directory_iterator(fs::path(TOWN_SOURCE_DIR) / "game")) {
        // Plain files beside the folders, such as a CMakeLists.txt, need no layer. The check runs
        // one way: a row whose folder does not exist is not reported.
        if (!folder.is_directory()) continue;
        EXPECT_TRUE(check.layers().count(folder.path().filename().string()))
            << "game/" << folder.path().filename().string()
            << " needs a row in the layer table of docs/architecture.md";
    }
}

TEST(GameLayers, IncludesPointOnlyDownwards) {
    const auto found = LayerCheck(TOWN_SOURCE_DIR).includeViolations();
    EXPECT_TRUE(found.empty()) << "upward includes:" << lines(found);
}

TEST(GameLayers, LinkLinesPointOnlyDownwards) {
    const auto found = LayerCheck(TOWN_SOURCE_DIR).linkViolations();
    EXPECT_TRUE(found.empty()) << "upward link lines:" << lines(found);
}

// A small tree with one upward include and one upward link, so the checks
// above are known to see them.
class LayerCheckFixture : public ::testing::Test {
  protected:
    // Every test gets a new fixture object and so its own tree; a file one test writes cannot
    // disturb another.
    engine::testing::ScratchFolder tree;

    // Replaces a file that already exists, which lets a test swap in a bad version of one written
    // by the constructor. The temporary stream closes at the end of the statement, so the text is
    // on disk before a check reads it.
    void write(const std::string& path, const std::string& text) {
        fs::create_directories((tree.path() / path).parent_path());
        std::ofstream(tree.path() / path) << text;
    }

    LayerCheckFixture() {
        // The numbered row under "## Next" is bait: `screen` must not turn up among the layers.
        write("docs/architecture.md",
              "# Architecture\n\n## Layers of game/\n\n| layer | folders |\n|---|---|\n"
              "| 1 | `base` |\n| 2 | `core` |\n| 3 | `map` `life` |\n\n## Next\n\n| 9 | `screen` "
              "|\n");
        write(
            "game/base/CMakeLists.txt",
            "add_library(game_base a.cpp)\ntarget_link_libraries(game_base PUBLIC engine_core)\n");
        write("game/core/CMakeLists.txt",
              "add_library(game_core b.cpp)\ntarget_link_libraries(game_core PUBLIC game_base)\n");
        write("game/map/CMakeLists.txt",
              "add_library(game_map c.cpp)\ntarget_link_libraries(game_map PUBLIC game_core)\n");
        write("game/life/CMakeLists.txt",
              "add_library(game_life d.cpp)\ntarget_link_libraries(game_life PUBLIC game_core)\n");
        write("game/base/a.h", "#pragma once\n#include <string>\n");
        // Neither game/core/b.h nor game/life/d.h is ever written. The check compares the names in
        // include lines and does not follow them.
        write("game/core/b.cpp", "#include \"game/core/b.h\"\n#include \"game/base/a.h\"\n");
        write("game/map/c.cpp", "#include \"game/core/b.h\"\n");
        write("game/life/d.cpp", "#include \"game/life/d.h\"\n");
    }
};

TEST_F(LayerCheckFixture, ReadsTheTableOfItsOwnSectionOnly) {
    const std::map<std::string, int> expected{{"base", 1}, {"core", 2}, {"map", 3}, {"life", 3}};
    EXPECT_EQ(LayerCheck(tree.path()).layers(), expected);
}

TEST_F(LayerCheckFixture, DownwardIncludesAndLinksPass) {
    const LayerCheck check(tree.path());
    EXPECT_TRUE(check.includeViolations().empty()) << lines(check.includeViolations());
    EXPECT_TRUE(check.linkViolations().empty()) << lines(check.linkViolations());
}

TEST_F(LayerCheckFixture, AnUpwardIncludeFails) {
    write("game/base/a.cpp", "#include \"game/base/a.h\"\n\n#include \"game/map/c.h\"\n");
    EXPECT_EQ(LayerCheck(tree.path()).includeViolations(),
              std::vector<std::string>{"game/base/a.cpp:3 includes game/map/c.h "
                                       "(layer 1 base may not reach layer 3 map)"});
}

TEST_F(LayerCheckFixture, AnIncludeWithinOneLayerFails) {
    write("game/map/c.h", "#pragma once\n#include \"game/life/d.h\"\n");
    EXPECT_EQ(LayerCheck(tree.path()).includeViolations(),
              std::vector<std::string>{"game/map/c.h:2 includes game/life/d.h "
                                       "(layer 3 map may not reach layer 3 life)"});
}

TEST_F(LayerCheckFixture, AFolderWithoutALayerFails) {
    write("game/book/e.cpp", "#include \"game/base/a.h\"\n");
    EXPECT_EQ(LayerCheck(tree.path()).includeViolations(),
              std::vector<std::string>{"game/book/e.cpp:1 includes game/base/a.h "
                                       "(game/book has no layer in docs/architecture.md)"});
}

TEST_F(LayerCheckFixture, AnUpwardLinkFails) {
    // Three libraries follow the first name and one is at fault: game_base is lower, engine_ui is
    // not a game library, and game_map stands on the second line of the call.
    write("game/core/CMakeLists.txt",
          "add_library(game_core b.cpp)\n"
          "target_link_libraries(game_core PUBLIC game_base\n  game_map engine_ui)\n");
    EXPECT_EQ(LayerCheck(tree.path()).linkViolations(),
              std::vector<std::string>{"game/core/CMakeLists.txt links game_map "
                                       "(layer 2 core may not reach layer 3 map)"});
}

}  // namespace
}  // namespace town::testing
