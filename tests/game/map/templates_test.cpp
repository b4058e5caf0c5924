// The building and effect templates of the runtime asset folder, as the
// build writes them: every kind's one-cell template shows its picture and
// fuses as fusion.json says, every big kind splits back into its small
// kind, and a stored group of the real templates loads as one big building.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/anim/anim_sources.h"
#include "engine/anim/install.h"
#include "engine/fx/particle_emitter.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"
#include "engine/resources/install.h"
#include "engine/resources/object_builder.h"
#include "game/life/animal_ai.h"
#include "game/life/out_way.h"
#include "game/map/fusion.h"
#include "game/map/fusion_back.h"
#include "map_fixture.h"

namespace town::testing {
namespace {

// A scene that reads the generated asset folder instead of its own.
class GeneratedAssetsTest : public MapFixture {
  protected:
    GeneratedAssetsTest() {
        engine::anim::install(context);
        auto& resources = engine::resources::install(context, TOWN_ASSET_DIR);
        engine::connectAnimSources(context, resources);
    }
    // The kinds animals walk over instead of being pushed out of.
    static bool isOpenKind(const std::string& kind) {
        for (const char* open : {"草地", "湖海", "小桥", "大桥"}) {
            if (kind == open) return true;
        }
        return false;
    }
    // A solid footprint with its animal pusher, or neither.
    static void expectBody(engine::Object& o, bool solid) {
        auto* body = o.getComponent<engine::PolygonCollider>();
        EXPECT_EQ(body != nullptr, solid);
        EXPECT_EQ(o.getComponent<OutWay>() != nullptr, solid);
        if (body) {
            EXPECT_FALSE(body->isTrigger);
            EXPECT_GE(body->points().size(), 3u);
        }
    }
    AnimalAI& animalAt(engine::Vec3 world) {
        engine::Object* o =
            engine::instantiateTemplate(context, "Prefab/Game/Animal/兔子", animals);
        EXPECT_NE(o, nullptr);
        o->transform().setPosition(world);
        return *o->getComponent<AnimalAI>();
    }
    // The road and water kinds' one-cell templates carry their tiles instead
    // of a plain picture (the tile generator writes them).
    static bool isTileKind(const std::string& kind) {
        for (const char* road : {"小马路", "大马路", "行道树", "车站", "隧道", "加油站", "水"}) {
            if (kind == road) return true;
        }
        return false;
    }

    static std::map<std::string, std::string> fusionPairs() {
        std::ifstream in(std::string(TOWN_SOURCE_DIR) + "/assets/fusion.json");
        std::map<std::string, std::string> pairs;
        for (const auto& p : nlohmann::json::parse(in)) pairs[p.at("small")] = p.at("big");
        return pairs;
    }
    engine::Object& holder() { return engine::Object::createRoot(context, "holder"); }
    static void expectPicture(engine::Object& o, const std::string& path) {
        auto* image = o.getComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << path;
        ASSERT_TRUE(image->sprite) << path;
        EXPECT_EQ(image->sprite->path, path);
        EXPECT_FALSE(image->raycastTarget) << path << ": pictures must leave taps to the cells";
    }
    // Effects are particles, never UI images (the road-side tiles take the
    // second UI image in an anchor for their overlay).
    static void expectEffect(engine::Object& o, const std::string& path) {
        EXPECT_EQ(o.getComponentInChildren<engine::Image>(true), nullptr) << path;
        auto* emitter = o.getComponent<engine::ParticleEmitter>();
        ASSERT_NE(emitter, nullptr) << path;
        ASSERT_TRUE(emitter->settings().sprite) << path;
        EXPECT_EQ(emitter->settings().sprite->path, path);
    }
};

TEST_F(GeneratedAssetsTest, EveryKindHasAOneCellTemplateThatFusesAsTheTableSays) {
    const auto pairs = fusionPairs();
    for (int value = 1; value < kKindCount; ++value) {
        const std::string kind = toText(static_cast<建筑>(value));
        SCOPED_TRACE(kind);
        engine::Object* o =
            engine::instantiateTemplate(context, "Prefab/Game/1x1/" + kind, &holder());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name(), kind);
        if (!isTileKind(kind)) {
            expectPicture(*o, "Buildings/1x1/" + kind);
            expectBody(*o, !isOpenKind(kind));
        }
        auto* fusion = o->getComponent<Fusion>();
        std::string expected;
        if (pairs.count(kind)) expected = pairs.at(kind);
        EXPECT_EQ(fusion ? toText(fusion->fusion) : "", expected);
    }
    for (const char* never : {"水", "小马路", "大马路", "车站", "隧道", "加油站", "行道树"}) {
        EXPECT_EQ(pairs.count(never), 0u) << never;
    }
}

TEST_F(GeneratedAssetsTest, EveryBigKindSplitsBackIntoItsSmallKind) {
    for (const auto& [small, big] : fusionPairs()) {
        SCOPED_TRACE(big);
        engine::Object* o =
            engine::instantiateTemplate(context, "Prefab/Game/4x4/" + big, &holder());
        ASSERT_NE(o, nullptr);
        expectPicture(*o, "Buildings/4x4/" + big);
        expectBody(*o, !isOpenKind(big));
        auto* split = o->getComponent<FusionBack>();
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(toText(split->fusionBack), small);
    }
}

TEST_F(GeneratedAssetsTest, EffectsShowTheirPictureAndSparklesGoOnceTheyHavePlayed) {
    std::vector<engine::Handle<engine::Object>> sparkles;
    for (int e = 1; e <= 6; ++e) {
        const std::string element = toText(static_cast<元素>(e));
        engine::Object* o = engine::instantiateTemplate(context, "VFX/" + element, &holder());
        ASSERT_NE(o, nullptr) << element;
        expectEffect(*o, "FX/" + element + "_spark");
        sparkles.push_back(o->handle());
    }
    engine::Object* smoke = engine::instantiateTemplate(context, "Smoke", &holder());
    ASSERT_NE(smoke, nullptr);
    expectEffect(*smoke, "FX/smoke");
    frames(12);
    for (const auto& sparkle : sparkles) {
        ASSERT_TRUE(sparkle);
        EXPECT_TRUE(sparkle->getComponent<engine::ParticleEmitter>()->isPlaying());
    }
    frames(50);
    for (const auto& sparkle : sparkles) EXPECT_FALSE(sparkle) << "sparkles last under 1 s";
    EXPECT_TRUE(smoke->handle()) << "the grid removes the smoke";
}

// A house built on the cell where an animal stands pushes it off the
// house's footprint, hidden while pushed; an animal on the next cell stays.
TEST_F(GeneratedAssetsTest, ABuildingPlacedOnAnAnimalPushesItOffItsFootprint) {
    buildScene();
    frames(2);
    const engine::Vec3 centre = anchor(5, 5).transform().position();
    const engine::Vec3 beside = anchor(5, 6).transform().position();
    AnimalAI& onCell = animalAt(centre + engine::Vec3{0.05f, 0.02f, 0});
    AnimalAI& nextDoor = animalAt(beside);
    const engine::Handle<engine::Object> pushed = onCell.object().handle();
    frames(2);
    place(5, 5, 元素::建筑元素);
    ASSERT_EQ(cell(5, 5).jianzhu, 建筑::住房);
    frames(3);
    ASSERT_TRUE(pushed);
    EXPECT_TRUE(onCell.moveout);
    EXPECT_FALSE(onCell.object().child(0)->activeSelf()) << "hidden while pushed";
    frames(60);
    ASSERT_TRUE(pushed);
    const engine::Vec3 at = onCell.transform().position();
    const engine::Vec2 away{at.x - centre.x, at.y - centre.y};
    EXPECT_GT(away.length(), 0.5f) << "out of the house's rhombus";
    EXPECT_GT(away.x, 0) << "away from the house's centre";
    EXPECT_FALSE(onCell.moveout);
    EXPECT_TRUE(onCell.object().child(0)->activeSelf());
    EXPECT_FALSE(nextDoor.moveout);
    EXPECT_NEAR(nextDoor.transform().position().x, beside.x, 0.2f);
}

TEST_F(GeneratedAssetsTest, StoredLakeGroupLoadsAsOneBigLakeAndSplitsIntoAquariums) {
    for (int x : {3, 4}) {
        for (int y : {8, 9}) storeCell("map_1", x, y, "湖海");
    }
    buildScene();
    frames(2);
    int big = 0;
    for (int x : {3, 4}) {
        for (int y : {8, 9}) {
            for (const auto& child : anchor(x, y).children()) {
                if (!child->isDestroyPending() && child->getComponent<FusionBack>()) ++big;
            }
        }
    }
    EXPECT_EQ(big, 1);
    EXPECT_EQ(grid().checkFusionBack.size(), 1u);
    place(3, 8, 元素::铲子元素);
    frames(1);
    EXPECT_TRUE(grid().checkFusionBack.empty());
    EXPECT_EQ(cell(4, 9).jianzhu, 建筑::水族馆);
    EXPECT_EQ(standing(4, 9), std::vector<std::string>{"水族馆"});
    EXPECT_TRUE(standing(3, 8).empty());
}

}  // namespace
}  // namespace town::testing
