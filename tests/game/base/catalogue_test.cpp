// The catalogue's names and values and the properties of the recipe table
// that the rest of the game relies on.

#include "game/base/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/base/recipe.h"

namespace town {
namespace {

// Checks that enum names convert to values and back, and pins the shape of the recipe table. A row
// turns a kind and a tool into one result; FindRecipe searches forwards by that pair and
// FindMaking backwards by the result. The table tests build their own copy with MakeRecipeTable
// and gather keys and results in sets, where a duplicate row shows as a failed insert.
TEST(CatalogueTest, NamesAndValuesConvertBothWays) {
    EXPECT_EQ(toText(建筑::空地), "空地");
    EXPECT_EQ(fromText<建筑>("卫星塔"), 建筑::卫星塔);
    EXPECT_EQ(static_cast<int>(*fromText<建筑>("卫星塔")), 64);
    EXPECT_EQ(fromText<建筑>("nothing"), std::nullopt);
    EXPECT_EQ(toText(元素::铲子元素), "铲子元素");
    EXPECT_EQ(fromText<动物>("鹿"), 动物::鹿);
    // The plain conversion respects case and gives no value for a name it doesn't know; ignoring
    // case takes the separate function below.
    EXPECT_EQ(fromText<Weather>("SNOW"), std::nullopt);
    EXPECT_EQ(fromTextIgnoringCase<Weather>("SNOW"), Weather::snow);
    EXPECT_EQ(toText(AudioMode::loop), "loop");
    EXPECT_EQ(toText(方向::右), "右");
    // Every kind value 0..64 has exactly one distinct name that converts back.
    std::set<std::string> names;
    for (int v = 0; v < kKindCount; ++v) {
        const std::string name = toText(static_cast<建筑>(v));
        EXPECT_EQ(fromText<建筑>(name), static_cast<建筑>(v)) << v;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kKindCount));
}

TEST(RecipeTableTest, PropertiesTheGameReliesOn) {
    const auto list = MakeRecipeTable();
    ASSERT_EQ(list.size(), 48u);
    std::set<std::pair<建筑, 元素>> pairs;
    std::set<建筑> results;
    for (const auto& row : list) {
        // The second member is false when the pair is already in the set. Two rows with the same
        // kind and tool would leave a lookup with two possible results.
        EXPECT_TRUE(pairs.insert({row.jianzhu, row.yuansu}).second)
            << toText(row.jianzhu) << toText(row.yuansu);
        EXPECT_TRUE(results.insert(row.hechengjieguo).second) << toText(row.hechengjieguo);
        EXPECT_NE(row.yuansu, 元素::未选择);
        EXPECT_NE(row.yuansu, 元素::铲子元素);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Both sides must agree, so this fails for an empty-ground row after the fifth as well as
        // for another kind among the first five.
        EXPECT_EQ(list[i].jianzhu == 建筑::空地, i < 5) << "row " << i + 1;
    }
    // Every kind 1..50 except the lake and the small bridge is made by exactly one row.
    for (int v = 1; v <= 50; ++v) {
        const auto kind = static_cast<建筑>(v);
        const bool made = results.count(kind) > 0;
        // Fifty kinds less these two make 48, which is the number of rows, so no row is left to
        // make a kind above 50.
        EXPECT_EQ(made, kind != 建筑::湖海 && kind != 建筑::小桥) << toText(kind);
    }
    for (int v = 51; v < kKindCount; ++v) EXPECT_EQ(results.count(static_cast<建筑>(v)), 0u);
}

TEST(RecipeTableTest, LookupsTable) {
    const auto list = MakeRecipeTable();
    struct Case {
        建筑 kind;
        元素 tool;
        std::optional<建筑> result;
    };
    const Case cases[] = {
        {建筑::空地, 元素::建筑元素, 建筑::住房},     {建筑::住房, 元素::建筑元素, 建筑::学校},
        {建筑::学校, 元素::建筑元素, std::nullopt},   {建筑::湖海, 元素::建筑元素, 建筑::水上乐园},
        {建筑::风车, 元素::电元素, 建筑::电话亭},     {建筑::草地, 元素::植物元素, 建筑::景观},
        {建筑::行道树, 元素::植物元素, std::nullopt}, {建筑::空地, 元素::铲子元素, std::nullopt},
        {建筑::卫星塔, 元素::建筑元素, std::nullopt}, {建筑::水, 元素::道路元素, 建筑::大马路},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindRecipe(list, c.kind, c.tool), c.result)
            << toText(c.kind) << "+" << toText(c.tool);
    }
    // Kinds from 12 upwards are not ingredients: no tool value from 0 to 6 turns them into
    // anything.
    for (int v = 12; v < kKindCount; ++v) {
        for (int t = 0; t <= 6; ++t) {
            EXPECT_EQ(FindRecipe(list, static_cast<建筑>(v), static_cast<元素>(t)), std::nullopt);
        }
    }
    ASSERT_NE(FindMaking(list, 建筑::车站), nullptr);
    EXPECT_EQ(FindMaking(list, 建筑::车站)->jianzhu, 建筑::小马路);
    EXPECT_EQ(FindMaking(list, 建筑::车站)->yuansu, 元素::建筑元素);
    // A kind without a row gives null, so a caller has to check the pointer before reading it.
    EXPECT_EQ(FindMaking(list, 建筑::高楼大厦), nullptr);
}

}  // namespace
}  // namespace town
