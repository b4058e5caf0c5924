#pragma once
// SelectButton: the action of a map card's button, added when the map list
// lays out its cards. An open button opens its map in the game scene; a
// delete button deletes the map of its slot at once, without confirmation:
// its 324 cells and road shapes are emptied, the later slots move down one
// place, the map count drops and the store is flushed, and the list is
// rebuilt. The map's thumbnail file and the discovery flags stay. What the
// deletion removes is kept a while first, for the list's undo card
// (game/undo/map_deletion.h).

#include <string>

#include "engine/core/component.h"

namespace town {

class SelectButton : public engine::Behaviour {
    ENGINE_COMPONENT(SelectButton)
  public:
    // The button on this object opens the map `name`.
    void SetButton(const std::string& name);
    // The button on this object deletes the map in slot `number` (from 1).
    void SetDeleteMap(int number);

    // The deletion itself, without the sound and the reload.
    static void DeleteMap(engine::Context& context, int number);
};

}  // namespace town
