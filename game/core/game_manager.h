#pragma once
// GameManager: the one game-state object of the process. It holds what the
// scenes share — the recipe table, the saved maps and the map being edited,
// the tool the player has chosen, the registrations of the current game
// scene's grids, weather and animal objects, and the gate that keeps map
// drags from being taken as taps — and offers the input queries, the UI hit
// tests, a timed-action utility, the language and device tests and the two
// values kept in the preference store.
//
// The instance is a single of the engine context, created on first use of
// Main() and kept until the context ends, so it outlives every scene change.
// References to scene objects are weak handles: after their scene has gone
// they read as absent until the next game scene registers its own.
//
// Input queries look at the current frame only. A desktop is a mouse device;
// every other device type is a touch device, where touch 0 and touch 1 are
// the first and second current touches.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/raycast_result.h"
#include "game/base/catalogue.h"
#include "game/base/on_file.h"
#include "game/base/recipe.h"

namespace engine {
class Armature;
class Context;
class GraphicRaycaster;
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

class GameManager {
  public:
    using Callback = std::function<void()>;

    explicit GameManager(engine::Context& context);

    // The instance of the current context, created on the first call.
    static GameManager& Main();

    // --- state shared by the scenes, in declaration order ---
    bool canchange = true;
    engine::Vec3 pos;
    // Scratch state of the UI hit tests: made afresh (the event) or cleared
    // (the results) by every test; one result list serves them all.
    engine::PointerEvent pointerEventData;
    engine::Handle<engine::GraphicRaycaster> gr;
    std::vector<engine::RaycastResult> results;
    engine::Handle<engine::Object> gameanim;
    engine::Handle<WeatherContorlerBase> weather;
    std::vector<合成列表> list;
    元素 selectnow = 元素::未选择;
    std::string animal;
    std::string selectBuyUnit;
    engine::Handle<JianzhuUnit> lastselectjianzhuunit;
    engine::Handle<SetGameUnit> gameunit;
    engine::Handle<GamePosUnit> posunit;
    int MapSize = 18;
    bool newmap = false;
    bool selectanimal = false;
    bool selectjianzhu = true;
    bool selectBuy = false;
    std::vector<engine::Handle<OutWay>> clds;
    bool secondtGame = false;
    engine::Handle<AnimalController> animalController;
    bool animalCanTalk = false;
    Callback mapready = [] {};
    std::vector<OnFile> file;
    std::string mapname;

    // --- properties ---
    // The system language's name contains "Chinese".
    bool ischinese() const;
    // The device type is desktop.
    bool ispc() const;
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
    // finished loading, then keeps it for the grid to run when loading ends.
    const Callback& mapReady() const { return mapready; }
    void mapReady(Callback callback);

    // --- input queries ---
    bool GetClick() const;
    bool GetClickAlways() const;
    bool GetClickUp() const;
    // "Double" means two fingers at once; always false on a desktop.
    bool GetDoubleClick() const;
    bool GetDoubleClickAlways() const;
    bool GetDoubleClickUp() const;
    // Screen pixels: the mouse, or touch 0 (zero without a touch).
    engine::Vec3 GetNumPos() const;
    engine::Vec3 GetPos();
    // In the 1080 x 1920 portrait reference frame; also stored in `pos`.
    engine::Vec3 GetMousePos();
    engine::Vec3 GetHandPos();

    // --- UI hit tests (at GetNumPos() unless a position is given) ---
    // The topmost object under the point on the canvas object's raycaster, or none.
    engine::Object* GetCanvasTouch(engine::Object& canvas);
    engine::Object* GetCanvasTouch(engine::Object& canvas, engine::Vec2 position);
    // Whether `object` (compared by name) is hit, on the raycaster of its
    // hierarchy's root. With getAll any result counts; without, the topmost
    // one decides, except that objects named "miss" are see-through.
    bool GetTouch(engine::Object& object, bool getAll);
    bool GetTouch(engine::Object& object, bool getAll, engine::Vec2 position);
    // Whether anything at all is hit on that raycaster.
    bool GetTouchAnything(engine::Object& object);
    bool GetTouchAnything(engine::Object& object, engine::Vec2 position);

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
    // The tap on a map cell: by the open tab, place an animal, place a
    // ready-made building, or apply the selected element (the shovel, the
    // road tile of a road cell, or the recipe table; without a recipe the
    // cell shakes with the error sound). Nothing while a drag holds taps.
    void ChangeJianzhu(GameUnit& unit);
    // Rebuilds `file` from the slot entries "Map_Number_1" … "Map_Number_N".
    void SetMapFlie();

  private:
    engine::Vec3 toReferenceFrame(engine::Vec2 screen);
    // Raycasts at `position` on the raycaster of `holder` into `results`;
    // false when `holder` has none.
    bool raycastOn(engine::Object& holder, engine::Vec2 position);

    engine::Context& context_;
    mutable std::optional<int> reportedMapnumber_;
};

}  // namespace town
