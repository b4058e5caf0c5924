#pragma once
// SelectMap: the map list. On start it lays out the six slot frames
// "map_1" … "map_6": while fewer than six maps exist, a new-map button takes
// the first frame and the maps follow in the next ones; with six maps the
// six frames show them. Every map card shows its thumbnail covering its
// picture frame, an open button and a delete button; frames beyond the
// maps hold empty cards. The list is built once per visit from the store;
// a deletion reloads the scene to rebuild it.
//
// The back button returns to the start screen; every third press of a
// process passes through an interstitial first.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace town {

class GameManager;

class SelectMap : public engine::Behaviour {
    ENGINE_COMPONENT(SelectMap)
  public:
    static constexpr int kSlots = 6;

    // The slot frames that show maps, in display order.
    std::vector<engine::Handle<engine::Object>> map;

    // Back presses counted for the interstitial rhythm, kept for the process.
    static int& selectIndex();

    // The name a new map gets: the smallest "map_" + i, i >= 1, that no
    // saved map of `game` has.
    static std::string NewMapName(const GameManager& game);
    // Scales a thumbnail (already at its native size) so that it covers its
    // frame: by the larger of the width and the height ratio.
    static float CoverScale(engine::Vec2 frame, engine::Vec2 thumbnail);

    void awake() override;
    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    void placeNewMapButton(engine::Object& frame);
    void showMap(engine::Object& card, int index);
    void newMap();
    void back();
};

}  // namespace town
