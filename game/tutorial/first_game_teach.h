#pragma once
// FirstGameTeach: the tutorial of the first visit of the game screen, on the
// root of the overlay canvas "Prefab/Game/Teach" (a canvas of its own above
// the game's UI). Nine voice lines play in turn; four of them ask for a tap,
// and their overlay ("one" … "four") holds a button at "<overlay>/btn" over
// the thing to tap. The tap is forwarded to the game's own button under the
// pointer on the UI canvas or the map, so it selects and builds exactly as a
// normal tap does. "wait" shows while a line plays and nothing is to be
// tapped. The overlays swallow every other tap.
//
// Every start of the game screen adds one to "RoomIndex"; the tutorial runs
// while "Teach" is 0 and sets it to 1 when its last line has played. During
// it the map camera cannot be moved and the music plays at half volume.
//
// Leaving the game screen before the end: "Teach" stays 0, so the tutorial
// starts again on the next visit. When the tutorial object goes unfinished
// it puts the music back to 100 and stops the line it was playing (the
// lines point at a screen that is gone). Timed steps wait on the process's
// UnitManager, which outlives the screen; they hold only a weak handle to
// the tutorial and do nothing once it is gone.
//
// UiCanvas, Map and movemap are scene references; the scene's roots are
// separate trees, so when the scene leaves them empty they are found on
// start: the root objects "Canvas" and "Map", and the MapMove of the scene.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "game/screen/map_move.h"

namespace engine {
class Object;
}

namespace town {

class FirstGameTeach : public engine::Behaviour {
    ENGINE_COMPONENT(FirstGameTeach)
  public:
    static constexpr int kLineCount = 9;
    static constexpr float kTutorialMusic = 50;
    static constexpr float kFullMusic = 100;

    engine::Handle<engine::Object> UiCanvas;
    engine::Handle<engine::Object> Map;
    std::vector<std::function<void()>> actions;
    int index = 0;
    std::vector<engine::ClipRef> clips;
    engine::Handle<engine::Object> lastopen;
    engine::ComponentRef<MapMove> movemap;

    // Loads the lines, switches the map camera off and runs step 0.
    void Teach();
    // Runs the next step, or finishes after the last one.
    void Next();
    // Runs the click handlers of the button under the pointer on `canvas`;
    // false when no button lies there.
    bool ForwardTap(engine::Object& canvas);

    // Whether a tutorial is running (started and not finished).
    bool running() const { return running_; }

    void start() override;
    void onDestroy() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    void findSceneReferences();
    void loadLines();
    void buildSteps();
    void finish();

    void play(int line);
    void stop(int line);
    // Hides the overlay shown last and shows `name`.
    void show(const std::string& name);
    // Runs Next once `line` has played to its end.
    void nextAfter(int line);
    // The overlay's button forwards its tap to `canvas`, then runs Next.
    void nextOnTap(const std::string& overlay, engine::Handle<engine::Object> FirstGameTeach::*canvas);

    bool running_ = false;
};

}  // namespace town
