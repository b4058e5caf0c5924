#pragma once
// GameManager: the one game-state object of the process. It holds what the
// scenes share — the recipe table, the saved maps and the map being edited,
// the tool the player has chosen, the registrations of the current game
// scene's grids, weather and animal objects, and the gate that keeps map
// drags from being taken as taps — and offers a timed-action utility, the
// language test and the two values kept in the preference store. The input
// queries and UI hit tests come from PointerQueries (pointer_queries.h); the
// tap on a map cell is in game/map/cell_editing.cpp.
//
// The instance is a single of the engine context, created on first use of
// Of(context) or Main() and kept until the context ends, so it outlives every
// scene change. Behaviours reach it through their own context (Of(context()));
// no game code uses Main(), the running context's; it is there for tests
// and benches that drive the current context.
// References to scene objects are weak handles: after their scene has gone
// they read as absent until the next game scene registers its own.
//
// Each field below says who writes it and who reads it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/base/catalogue.h"
#include "game/base/on_file.h"
#include "game/base/recipe.h"
#include "game/core/pointer_queries.h"

namespace engine {
class Armature;
class Context;
class Object;
template <class T>
class ComponentRef;
}  // namespace engine

namespace town {

class AnimalController;
class GamePosUnit;
class GameUnit;
class JianzhuUnit;
class OutWay;
class SetGameUnit;
class WeatherContorlerBase;

class GameManager : public PointerQueries {
  public:
    using Callback = std::function<void()>;

    explicit GameManager(engine::Context& context);

    // The instance of `context`, created on the first call.
    static GameManager& Of(engine::Context& context);
    // The instance of the running context.
    static GameManager& Main();

    // --- state shared by the scenes ---
    // False while a map drag holds taps. Written by MapMove (screen); read by
    // ChangeJianzhu.
    bool canchange = true;
    // The armature object AnimPlay made last. Written by AnimPlay; read by tests.
    engine::Handle<engine::Object> gameanim;
    // Written by the weather controller (life) on its start; read by Changeweather.
    engine::Handle<WeatherContorlerBase> weather;
    // The recipe table. Written by StartGame (scenes); read by ChangeJianzhu
    // and the collection book.
    std::vector<合成列表> list;
    // The chosen element. Written by the palette buttons (JianzhuUnit, map);
    // read by ChangeJianzhu, the change's sounds and effect, and road tiles.
    元素 selectnow = 元素::未选择;
    // The chosen animal. Written by JianzhuUnit; read by ChangeJianzhu.
    std::string animal;
    // The chosen ready-made building. Written by BuyUnit (map); read by ChangeJianzhu.
    std::string selectBuyUnit;
    // The palette button chosen last. Written and read by JianzhuUnit.
    engine::Handle<JianzhuUnit> lastselectjianzhuunit;
    // The cell grid and the anchor grid of the game scene. Written by
    // SetGameUnit and GamePosUnit as they wake; read by cell editing, fusion
    // and the tiles.
    engine::Handle<SetGameUnit> gameunit;
    engine::Handle<GamePosUnit> posunit;
    // Cells along a side of the map. Read by the grids, fusion, road tiles
    // and map deletion; never written.
    int MapSize = 18;
    // The map being opened is new. Written by StartGame, SelectMap and
    // SelectButton (scenes); read by the anchor grid's loading.
    bool newmap = false;
    // The open tab of the tool bar. Written by GameUIController (screen);
    // read by ChangeJianzhu.
    bool selectanimal = false;
    bool selectjianzhu = true;
    bool selectBuy = false;
    // The exits of the roads. Written by OutWay (life) as each starts; nothing
    // reads it yet.
    std::vector<engine::Handle<OutWay>> clds;
    // The start screen has been shown once. Written and read by StartGame.
    bool secondtGame = false;
    // Written by AnimalController (life) on its start.
    engine::Handle<AnimalController> animalController;
    // Taps on animals make them talk. Written by GameUIController; read by RayCamera (screen).
    bool animalCanTalk = false;
    // Run when the anchor grid has loaded. Written through mapReady(); run by
    // the anchor grid's loading.
    Callback mapready = [] {};
    // The saved maps. Written by SetMapFlie and StartGame; read by SelectMap (scenes).
    std::vector<OnFile> file;
    // The map being edited. Written by StartGame, SelectMap and SelectButton;
    // read by the grids, the tiles and the thumbnail taker for its keys.
    std::string mapname;

    // --- properties ---
    // The system language's name contains "Chinese".
    bool ischinese() const;
    // The integer entry "mapnumber"; writing does not flush. The map list has
    // six slots, so a stored count outside 0 … MaxMaps (a damaged or edited
    // store) reads as the nearest of the two, with one warning per value.
    static constexpr int MaxMaps = 6;
    int mapnumber() const;
    void mapnumber(int value);
    // True while the entry "FirstOpenGame" is 0; every write flushes.
    bool FirstOpenGame() const;
    void FirstOpenGame(bool value);
    // Writing runs the callback at once when the registered anchor grid has
    // finished loading, then keeps it for the grid to run when loading ends
    // (game/map/cell_editing.cpp).
    const Callback& mapReady() const { return mapready; }
    void mapReady(Callback callback);

    // --- operations ---
    // A timed routine that waits `time` seconds of game time, then runs the
    // action once; the caller starts it on one of its own behaviours.
    engine::Coroutine Wait(float time, Callback action);
    void Changeweather(Weather weather);
    // Restarts a skeletal animation from a clean state: the armature's object
    // is replaced by a fresh copy in the same place among its siblings, the
    // reference follows the copy (also kept in `gameanim`), and the copy
    // plays `name` `playertime` times.
    void AnimPlay(engine::ComponentRef<engine::Armature>& armature, const std::string& name,
                  int playertime);
    // The tap on a map cell (game/map/cell_editing.cpp): by the open tab,
    // place an animal, place a ready-made building, or apply the selected
    // element (the shovel, the road tile of a road cell, or the recipe table;
    // without a recipe the cell shakes with the error sound). Nothing while
    // a drag holds taps.
    void ChangeJianzhu(GameUnit& unit);
    // Rebuilds `file` from the slot entries "Map_Number_1" … "Map_Number_N".
    void SetMapFlie();

  private:
    engine::Context& context_;
    mutable std::optional<int> reportedMapnumber_;
};

}  // namespace town
