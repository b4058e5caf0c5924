// A small town built through taps on the real game, as a child builds it
// (script town.txt): a road loop with a 4-way and a T-junction, a station at
// the end of a spur, a tree-lined stretch, three short roads with dead ends
// at both ends, a 3 × 3 lake, buildings and three animals. Then 20 s of
// traffic, sampled every 2 s.
//
// The shapes every road and water tile must show are written out by hand
// for this layout, from which sides and corners hold road or water; the
// traffic samples are checked against them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scenario_harness.h"

namespace engine::testing {
namespace {

using Cell = std::pair<int, int>;

struct RoadTile {
    Cell cell;
    const char* kind;
    const char* shape;
};

// Sides: up (x + 1, y), down (x − 1, y), left (x, y − 1), right (x, y + 1).
const RoadTile kRoads[] = {
    // The loop's side along y = 5: a bend, straights, the 4-way with the street, a bend.
    {{5, 5}, "小马路", "上右拐角"},
    {{6, 5}, "小马路", "上下路"},
    {{7, 5}, "小马路", "上下路"},
    {{8, 5}, "小马路", "四岔路"},
    {{9, 5}, "小马路", "上下路"},
    {{10, 5}, "小马路", "上下路"},
    {{11, 5}, "小马路", "下右拐角"},
    // Along x = 11.
    {{11, 6}, "小马路", "左右路"},
    {{11, 7}, "小马路", "左右路"},
    {{11, 8}, "小马路", "左右路"},
    {{11, 9}, "小马路", "左右路"},
    {{11, 10}, "小马路", "左右路"},
    {{11, 11}, "小马路", "下左拐角"},
    // Along y = 11, with the T-junction where the street ends.
    {{10, 11}, "小马路", "上下路"},
    {{9, 11}, "小马路", "上下路"},
    {{8, 11}, "小马路", "左上下三岔路"},
    {{7, 11}, "小马路", "上下路"},
    {{6, 11}, "小马路", "上下路"},
    {{5, 11}, "小马路", "上左拐角"},
    // Along x = 5, two pieces tree-lined.
    {{5, 10}, "小马路", "左右路"},
    {{5, 9}, "小马路", "左右路"},
    {{5, 8}, "行道树", "左右路"},
    {{5, 7}, "行道树", "左右路"},
    {{5, 6}, "小马路", "左右路"},
    // The street: its station at the dead end outside the loop, and across the loop.
    {{8, 3}, "车站", "右单向路"},
    {{8, 4}, "小马路", "左右路"},
    {{8, 6}, "小马路", "左右路"},
    {{8, 7}, "小马路", "左右路"},
    {{8, 8}, "小马路", "左右路"},
    {{8, 9}, "小马路", "左右路"},
    {{8, 10}, "小马路", "左右路"},
    // The short roads.
    {{15, 12}, "小马路", "右单向路"},
    {{15, 13}, "小马路", "左单向路"},
    {{12, 14}, "小马路", "上单向路"},
    {{13, 14}, "小马路", "下单向路"},
    {{13, 16}, "小马路", "上单向路"},
    {{14, 16}, "小马路", "下单向路"},
};

const Cell kShortRoadCells[] = {{15, 12}, {15, 13}, {12, 14}, {13, 14}, {13, 16}, {14, 16}};

// The lake x 1..3, y 5..7: the centre is water all round; each edge cell
// has three water sides and both corners between them water; each corner
// cell two water sides and the corner between them water.
const std::pair<Cell, const char*> kLake[] = {
    {{1, 5}, "右上水"},   {{1, 6}, "上左右水"}, {{1, 7}, "左上水"},
    {{2, 5}, "右上下水"}, {{2, 6}, "中心水"},   {{2, 7}, "左上下水"},
    {{3, 5}, "右下水"},   {{3, 6}, "左右下水"}, {{3, 7}, "左下水"},
};

const std::pair<Cell, const char*> kBuildings[] = {
    {{6, 6}, "住房"}, {{7, 9}, "住房"},  {{10, 10}, "住房"},
    {{9, 7}, "学校"}, {{10, 8}, "草地"}, {{6, 10}, "风车"},
};

const std::pair<const char*, Cell> kAnimals[] = {
    {"兔子", {6, 8}}, {"猫", {9, 9}}, {"蝙蝠", {4, 8}}};

std::string cellName(Cell c) { return std::to_string(c.first) + "_" + std::to_string(c.second); }

const nlohmann::json* fieldsOf(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

// The sides each road shape connects.
struct Sides {
    bool up, down, left, right;
};
Sides sidesOf(const std::string& shape) {
    static const std::map<std::string, Sides> table = {
        {"四岔路", {true, true, true, true}},        {"上左右三岔路", {true, false, true, true}},
        {"下左右三岔路", {false, true, true, true}}, {"左上下三岔路", {true, true, true, false}},
        {"右上下三岔路", {true, true, false, true}}, {"上下路", {true, true, false, false}},
        {"左右路", {false, false, true, true}},      {"上左拐角", {true, false, true, false}},
        {"上右拐角", {true, false, false, true}},    {"下左拐角", {false, true, true, false}},
        {"下右拐角", {false, true, false, true}},    {"上单向路", {true, false, false, false}},
        {"左单向路", {false, false, true, false}},   {"右单向路", {false, false, false, true}},
        {"下单向路", {false, true, false, false}},
    };
    return table.at(shape);
}

// Whether a point (u, r) of a cell, in cell units from its centre (u towards
// up, r towards right), lies on the road of that shape: on the centre square
// or on an arm towards a connected side, 0.2 either side of the centre line
// (the lanes run 0.11 beside it).
bool onRoad(const std::string& shape, double u, double r) {
    constexpr double kHalfWidth = 0.2;
    const Sides s = sidesOf(shape);
    if (std::abs(u) <= kHalfWidth && std::abs(r) <= kHalfWidth) return true;
    if (std::abs(r) <= kHalfWidth && ((s.up && u > 0) || (s.down && u < 0))) return true;
    return std::abs(u) <= kHalfWidth && ((s.right && r > 0) || (s.left && r < 0));
}

// World positions to cell coordinates, from where the dump shows the anchors
// of 0_0, 1_0 and 0_1.
class MapGeometry {
  public:
    explicit MapGeometry(const nlohmann::json& dump) {
        origin_ = at(dump, "0_0");
        const auto up = at(dump, "1_0"), right = at(dump, "0_1");
        u_ = {up[0] - origin_[0], up[1] - origin_[1]};
        r_ = {right[0] - origin_[0], right[1] - origin_[1]};
    }
    bool valid() const { return std::abs(det()) > 1e-6; }
    // (a, b) with position = origin + a·U + b·R: cell (round a, round b).
    std::array<double, 2> cellCoordinates(std::array<double, 2> position) const {
        const double dx = position[0] - origin_[0];
        const double dy = position[1] - origin_[1];
        return {(dx * r_[1] - dy * r_[0]) / det(), (u_[0] * dy - u_[1] * dx) / det()};
    }

  private:
    static std::array<double, 2> at(const nlohmann::json& dump, const std::string& cell) {
        const auto anchor = findObject(dump, "Map/MoveMap/Anchors/" + cell);
        if (!anchor.is_object()) return {0, 0};
        return {anchor["position"]["x"].get<double>(), anchor["position"]["y"].get<double>()};
    }
    double det() const { return u_[0] * r_[1] - u_[1] * r_[0]; }
    std::array<double, 2> origin_{}, u_{}, r_{};
};

struct CarSample {
    std::array<double, 2> position;
    std::string way;
};

// What the traffic checks need from one dump, which is large: the cars in
// child order, the animals, and the error lines logged since the dump before.
struct Traffic {
    bool read = false;
    std::vector<CarSample> cars;
    int animals = 0;
    std::vector<std::string> errors;
};

Traffic trafficOf(const nlohmann::json& dump) {
    Traffic t;
    if (!dump.is_object()) return t;
    t.read = true;
    for (const auto& o : dump["objects"]) {
        if (fieldsOf(o, "AnimalAI")) ++t.animals;
        if (o["path"] != "Map/MoveMap/Car/car") continue;
        if (const auto* car = fieldsOf(o, "Car")) {
            t.cars.push_back({{o["position"]["x"].get<double>(), o["position"]["y"].get<double>()},
                              (*car)["way"].get<std::string>()});
        }
    }
    for (const auto& line : dump["log"])
        if (line["level"] == "error") t.errors.push_back(line["text"]);
    return t;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The dumps of the drive, read side by side.
std::vector<Traffic> readTraffic(const std::filesystem::path& folder, int count) {
    std::vector<std::future<Traffic>> pending;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "drive_%02d.json", i);
        pending.push_back(std::async(std::launch::async, [file = folder / name] {
            return trafficOf(nlohmann::json::parse(readText(file), nullptr, false));
        }));
    }
    std::vector<Traffic> out;
    for (auto& p : pending) out.push_back(p.get());
    return out;
}

bool isPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 8> head{};
    in.read(head.data(), head.size());
    return in && std::string(head.data(), head.size()) == "\x89PNG\r\n\x1a\n";
}

// A dump with its objects found by path.
class IndexedDump {
  public:
    explicit IndexedDump(nlohmann::json dump) : dump_(std::move(dump)) {
        for (const auto& o : dump_["objects"]) byPath_.emplace(o["path"].get<std::string>(), &o);
    }
    const nlohmann::json& dump() const { return dump_; }
    // The stored text of this key; "(absent)" when there is none.
    std::string prefString(const std::string& key) const {
        return dump_["prefs"]["strings"].value(key, std::string("(absent)"));
    }
    // The object at this path; null JSON when there is none.
    const nlohmann::json& object(const std::string& path) const {
        static const nlohmann::json none;
        const auto found = byPath_.find(path);
        return found == byPath_.end() ? none : *found->second;
    }

  private:
    nlohmann::json dump_;
    std::map<std::string, const nlohmann::json*> byPath_;
};

class TownScenario : public ::testing::Test {
  protected:
    static constexpr int kSamples = 10;

    // One run for every case, made by the first case that runs (the scratch
    // folder is named after a running test): building and driving take most
    // of a minute under the sanitizers. The run opens on the start screen
    // (the intro is the first-launch scenario's) and plays on a small screen,
    // which draws faster; the picture is taken at full size.
    void SetUp() override {
        if (!scenario_) {
            scenario_ = std::make_unique<Scenario>();
            scenario_->finishTutorial();
            run_ = std::make_unique<BinaryRun>(scenario_->run(
                {"--headless", "--data-dir", scenario_->dataFolder().string(), "--assets",
                 TOWN_ASSET_DIR, "--scene", "Start", "--lang", "English", "--seed", "1", "--size",
                 "640x360", "--script", scenarioScript("town.txt").string()}));
        }
        ASSERT_EQ(run_->exitCode, 0) << run_->errorOutput;
    }
    static void TearDownTestSuite() {
        traffic_.clear();
        built_.reset();
        run_.reset();
        scenario_.reset();
    }

    // The town as built, read once for every case.
    static const IndexedDump& built() {
        if (!built_) built_ = std::make_unique<IndexedDump>(scenario_->readJson("built.json"));
        return *built_;
    }
    // The town as built, then every sample of the drive.
    static const std::vector<Traffic>& traffic() {
        if (traffic_.empty()) {
            traffic_.push_back(trafficOf(built().dump()));
            for (Traffic& t : readTraffic(scenario_->folder(), kSamples))
                traffic_.push_back(std::move(t));
        }
        return traffic_;
    }

    static std::unique_ptr<Scenario> scenario_;
    static std::unique_ptr<BinaryRun> run_;
    static std::unique_ptr<IndexedDump> built_;
    static std::vector<Traffic> traffic_;
};

std::unique_ptr<Scenario> TownScenario::scenario_;
std::unique_ptr<BinaryRun> TownScenario::run_;
std::unique_ptr<IndexedDump> TownScenario::built_;
std::vector<Traffic> TownScenario::traffic_;

TEST_F(TownScenario, EveryRoadTileShowsTheShapeItsNeighboursAskFor) {
    const IndexedDump& town = built();
    for (const RoadTile& t : kRoads) {
        const std::string cell = cellName(t.cell);
        EXPECT_EQ(town.prefString("map_1_" + cell), t.kind) << cell;
        // Every road here began as a small road; the tile keeps that object's name.
        const auto tile = town.object("Map/MoveMap/Anchors/" + cell + "/小马路");
        ASSERT_TRUE(tile.is_object()) << "no road tile at " << cell;
        EXPECT_EQ(tile["sprite"], std::string("Tiles/Road/") + t.kind + "/" + t.shape) << cell;
    }
    EXPECT_EQ(town.prefString("map_1_RoadPos_8_3"), "右单向路")
        << "the station keeps the dead end's shape";
    EXPECT_TRUE(town.object("Map/MoveMap/Anchors/8_3/overlay").is_object())
        << "the station building stands beside its road";
}

TEST_F(TownScenario, TheLakeShowsItsEdgesCornersAndCentre) {
    const IndexedDump& town = built();
    for (const auto& [at, shape] : kLake) {
        const std::string cell = cellName(at);
        EXPECT_EQ(town.prefString("map_1_" + cell), "水") << cell;
        const auto tile = town.object("Map/MoveMap/Anchors/" + cell + "/水");
        ASSERT_TRUE(tile.is_object()) << "no water tile at " << cell;
        EXPECT_EQ(tile["sprite"], std::string("Sprite/水/") + shape) << cell;
    }
}

TEST_F(TownScenario, BuildingsAndAnimalsStandWhereTheyWerePlaced) {
    const IndexedDump& town = built();
    for (const auto& [at, kind] : kBuildings) {
        const std::string cell = cellName(at);
        EXPECT_EQ(town.prefString("map_1_" + cell), kind) << cell;
        EXPECT_TRUE(town.object("Map/MoveMap/Anchors/" + cell + "/" + kind).is_object())
            << kind << " at " << cell;
    }
    for (const auto& [name, at] : kAnimals) {
        const auto animal = town.object(std::string("Map/MoveMap/Animal/") + name);
        ASSERT_TRUE(animal.is_object()) << name;
        EXPECT_NE(fieldsOf(animal, "AnimalAI"), nullptr) << name;
        const auto anchor = town.object("Map/MoveMap/Anchors/" + cellName(at));
        // A new animal stands for at least 2.5 s before it walks.
        EXPECT_NEAR(animal["position"]["x"].get<double>(), anchor["position"]["x"].get<double>(),
                    1e-3)
            << name;
        EXPECT_NEAR(animal["position"]["y"].get<double>(), anchor["position"]["y"].get<double>(),
                    1e-3)
            << name;
    }
    const std::vector<std::string> errors = trafficOf(town.dump()).errors;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Cars keep to the roads: nothing near the map's edge is road here, so a car
// off the road network, or outside the map, has driven onto the grass.
// Nothing is built or removed while they drive, so every car there when the
// town is built is there in every sample, in the same child place.
TEST_F(TownScenario, CarsDriveTheRoadsForTwentySecondsAndTurnRoundAtDeadEnds) {
    std::map<Cell, std::string> shapes;
    for (const RoadTile& t : kRoads) shapes[t.cell] = t.shape;
    const std::set<Cell> shortRoads(std::begin(kShortRoadCells), std::end(kShortRoadCells));

    const MapGeometry geometry(built().dump());
    ASSERT_TRUE(geometry.valid());
    const std::vector<Traffic>& samples = traffic();
    const std::size_t carCount = samples.front().cars.size();
    ASSERT_GT(carCount, 0u);

    std::vector<CarSample> previous;
    std::set<std::string> shortRoadHeadings;
    int shortRoadCars = -1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::string when = i == 0 ? "as built" : "at sample " + std::to_string(i - 1);
        ASSERT_TRUE(samples[i].read) << "no dump " << when;
        const std::vector<CarSample>& cars = samples[i].cars;
        ASSERT_EQ(cars.size(), carCount) << "a car came or went, " << when;
        int onShortRoads = 0;
        for (std::size_t c = 0; c < cars.size(); ++c) {
            const auto [a, b] = geometry.cellCoordinates(cars[c].position);
            const Cell cell{static_cast<int>(std::lround(a)), static_cast<int>(std::lround(b))};
            const auto road = shapes.find(cell);
            ASSERT_TRUE(road != shapes.end())
                << "car " << c << " heading " << cars[c].way << " is off the roads, in cell "
                << cellName(cell) << ", " << when;
            EXPECT_TRUE(onRoad(road->second, a - cell.first, b - cell.second))
                << "car " << c << " at (" << a - cell.first << ", " << b - cell.second << ") in "
                << cellName(cell) << " (" << road->second << "), " << when;
            if (shortRoads.count(cell)) {
                ++onShortRoads;
                shortRoadHeadings.insert(cars[c].way);
            }
            // A car never stops: it drives 1.15 units a second, and on the
            // shortest round trip here, two dead ends one piece apart, it
            // is back where it was about every 2.5 s, not every 2 s.
            if (!previous.empty()) {
                const double moved = std::hypot(cars[c].position[0] - previous[c].position[0],
                                                cars[c].position[1] - previous[c].position[1]);
                EXPECT_GT(moved, 0.1)
                    << "car " << c << " stands in " << cellName(cell) << ", " << when;
            }
        }
        if (shortRoadCars < 0) shortRoadCars = onShortRoads;
        EXPECT_EQ(onShortRoads, shortRoadCars) << "cars stay on the short roads, " << when;
        EXPECT_TRUE(samples[i].errors.empty()) << when << ": " << samples[i].errors.front();
        previous = cars;
    }
    EXPECT_GT(shortRoadCars, 0) << "the short roads have cars";
    EXPECT_EQ(shortRoadHeadings.size(), 4u) << "cars on the short roads turned round";
}

TEST_F(TownScenario, AnimalsAreStillAboutAndTheTownIsPhotographed) {
    EXPECT_GT(traffic().back().animals, 0);
    EXPECT_TRUE(isPng(scenario_->folder() / "town.png"));
}

}  // namespace
}  // namespace engine::testing
