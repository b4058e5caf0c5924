#pragma once
// Undo in a context: the edit history of the open map (edit_history.h),
// listening to cell editing, and the undo button of the game screen; the
// deleted map the map list can bring back (map_deletion.h), forgotten when
// another scene than the map list opens, and the list's undo card.

namespace engine {
class Context;
}

namespace town::undo {

void install(engine::Context& context);

}  // namespace town::undo
