// The game state's stored properties, the saved-map list, the language and
// device tests, the timed action and the weather hand-over.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/platform/app_info.h"
#include "engine/prefs/preference_store.h"
#include "game/core/game_manager.h"
#include "game/core/weather_contorler_base.h"
#include "tests/engine/resources/asset_folder.h"

namespace town {
namespace {

// Checks the manager from GameManager::Main() against the services it relies on. The fixture puts
// a preference store in a data folder of its own, so a test can set values through the manager or
// by raw key and read them back through the manager, the same store or a second store opened on
// the file. The later tests build their own Context with just the parts they need. In each test a
// Context exists before Main() is called, and frames are run by hand, so game time moves only when
// a test says so.
class GameManagerStateTest : public ::testing::Test {
  protected:
    engine::testing::AssetFolder data;
    engine::Context context;
    // Members are initialised in the order they are declared: this line needs the folder and the
    // log, so it has to stay below data and context.
    engine::PreferenceStore& store = context.setSingle(
        std::make_shared<engine::PreferenceStore>(data.root() / "prefs.dat", context.log()));
    GameManager& game = GameManager::Main();

    void SetUp() override {
        context.log().setEchoToStderr(false);
        store.load();
    }
    // The integer a fresh launch would read from disk (after the quit, which
    // waits for the store's writer).
    int storedOnDisk(const std::string& key) {
        store.waitForFlushes();
        engine::PreferenceStore again(data.root() / "prefs.dat", context.log());
        again.load();
        return again.getInt(key);
    }
};

TEST_F(GameManagerStateTest, FreshInstallReadsNoMapsAndFirstOpen) {
    // A key that was never stored reads as 0, which here means no maps.
    EXPECT_EQ(game.mapnumber(), 0);
    EXPECT_TRUE(game.FirstOpenGame());
    game.SetMapFlie();
    EXPECT_TRUE(game.file.empty());
    EXPECT_EQ(&GameManager::Main(), &game);
}

TEST_F(GameManagerStateTest, FirstOpenGameFlushesEveryWriteAndMapnumberDoesNot) {
    game.mapnumber(1);
    EXPECT_EQ(game.mapnumber(), 1);
    EXPECT_TRUE(store.hasUnflushedChanges());
    // The second store sees only what reached the file, so it reads 0 while the running game
    // already reads 1.
    EXPECT_EQ(storedOnDisk("mapnumber"), 0);

    game.FirstOpenGame(false);
    EXPECT_FALSE(game.FirstOpenGame());
    EXPECT_FALSE(store.hasUnflushedChanges());
    // The stored integer is the inverse of the property: false is kept as 1 and true as 0. An
    // absent key therefore reads as a first launch.
    EXPECT_EQ(storedOnDisk("FirstOpenGame"), 1);
    game.FirstOpenGame(true);
    EXPECT_TRUE(game.FirstOpenGame());
    EXPECT_EQ(storedOnDisk("FirstOpenGame"), 0);
}

TEST_F(GameManagerStateTest, SetMapFlieReadsSlotsOneToMapnumberOnly) {
    store.setString("Map_Number_1", "map_1");
    store.setString("Map_Number_2", "map_3");
    store.setString("Map_Number_3", "map_2");  // left behind by a deletion
    game.mapnumber(2);
    // An entry already in the list shows that SetMapFlie replaces the contents: appending would
    // give three entries instead of two.
    game.file.emplace_back("stale");
    game.SetMapFlie();
    ASSERT_EQ(game.file.size(), 2u);
    EXPECT_EQ(game.file[0].name, "map_1");
    EXPECT_EQ(game.file[1].name, "map_3");
    EXPECT_TRUE(game.file[1].archs.empty());
}

TEST_F(GameManagerStateTest, AStoredMapCountOutsideTheSixSlotsReadsAsTheNearestEnd) {
    // Covers both ends of int, both limits and the first value past each limit, so a clamp that is
    // off by one or overflows shows up.
    const struct {
        int stored, read;
    } cases[] = {{-1, 0}, {std::numeric_limits<int>::min(), 0}, {0, 0}, {3, 3},
                 {6, 6},  {7, 6}, {1000000, 6}, {std::numeric_limits<int>::max(), 6}};
    // Seven slots are filled, one more than the limit, so a count of 7 taken as it stands would
    // list seven maps instead of six.
    for (int i = 1; i <= 7; ++i) store.setString("Map_Number_" + std::to_string(i), "map_" + std::to_string(i));
    for (const auto& c : cases) {
        store.setInt("mapnumber", c.stored);
        // Empties the log before the first read, so the count at the end of the loop covers this
        // case alone.
        context.log().drain();
        EXPECT_EQ(game.mapnumber(), c.read) << c.stored;
        game.SetMapFlie();
        EXPECT_EQ(game.file.size(), static_cast<std::size_t>(c.read)) << c.stored;
        const std::string warning = "Stored map count " + std::to_string(c.stored) +
                                    " is outside 0 to 6: read as " + std::to_string(c.read);
        EXPECT_EQ(context.log().contains(engine::LogLevel::Warning, warning), c.stored != c.read)
            << c.stored;
        // One more read of the same value after the two calls above: the log must still hold a
        // single line for -1 or 7, and none for 3.
        game.mapnumber();
        EXPECT_EQ(context.log().drain().size(), c.stored != c.read ? 1u : 0u)
            << "one warning per stored value, however often it is read";
    }
}

TEST(GameManagerFactsTest, LanguageAndDeviceTable) {
    struct Case {
        engine::DeviceProfile device;
        engine::SystemLanguage language;
        bool chinese, pc;
    };
    using D = engine::DeviceProfile;
    using L = engine::SystemLanguage;
    // The three Chinese language values all count as Chinese, and only the desktop profile counts
    // as a PC; the two answers do not depend on each other.
    const Case cases[] = {{D::Desktop, L::English, false, true},
                          {D::Desktop, L::Chinese, true, true},
                          {D::Android, L::ChineseSimplified, true, false},
                          {D::Ios, L::ChineseTraditional, true, false},
                          {D::Android, L::Japanese, false, false}};
    for (const Case& c : cases) {
        engine::Context context;
        context.setSingle(std::make_shared<engine::AppInfo>(c.device, c.language, "test", "/tmp"));
        EXPECT_EQ(GameManager::Main().ischinese(), c.chinese)
            << engine::systemLanguageName(c.language);
        EXPECT_EQ(GameManager::Main().ispc(), c.pc) << engine::deviceProfileName(c.device);
    }
}

class Probe : public engine::Behaviour {
    ENGINE_COMPONENT(Probe)
};

TEST(GameManagerWaitTest, RunsOnceAfterGameTimeAndEndsWithItsBehaviour) {
    engine::Context context;
    auto& owner = engine::Object::createRoot(context, "owner").addComponent<Probe>();
    auto& doomed = engine::Object::createRoot(context, "doomed").addComponent<Probe>();
    int ran = 0, ranOnDoomed = 0;
    // At 60 frames a second 0.5 seconds is 30 frames. After 29 frames, about 0.483 seconds, the
    // action must not have run; the 60 further frames pass the mark and leave time for a wrong
    // second run to show.
    owner.startCoroutine(GameManager::Main().Wait(0.5f, [&] { ++ran; }));
    doomed.startCoroutine(GameManager::Main().Wait(0.5f, [&] { ++ranOnDoomed; }));
    // Destroyed before the first frame, so its wait can never come due.
    doomed.object().destroy();
    for (int i = 0; i < 29; ++i) context.runFrame(1.0 / 60);
    EXPECT_EQ(ran, 0);
    for (int i = 0; i < 60; ++i) context.runFrame(1.0 / 60);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranOnDoomed, 0);
}

class WeatherProbe : public WeatherContorlerBase {
    ENGINE_COMPONENT(WeatherProbe)
  public:
    std::vector<Weather> changes;
    void ChangeWeather(Weather weather) override { changes.push_back(weather); }
};

TEST(GameManagerWeatherTest, ChangesGoToTheRegisteredControllerWhileItExists) {
    engine::Context context;
    GameManager& game = GameManager::Main();
    game.Changeweather(Weather::rain);  // nobody registered: nothing happens
    auto& controller = engine::Object::createRoot(context, "Weather").addComponent<WeatherProbe>();
    game.weather = engine::Handle<WeatherContorlerBase>(&controller);
    game.Changeweather(Weather::snow);
    EXPECT_EQ(controller.changes, std::vector<Weather>{Weather::snow});
    controller.object().destroy();
    context.runFrame(1.0 / 60);
    EXPECT_FALSE(game.weather);
    // The handle is empty again, so this call must return without reaching the destroyed
    // controller. The reference to the controller must not be used from here on.
    game.Changeweather(Weather::sun);
}

}  // namespace
}  // namespace town
