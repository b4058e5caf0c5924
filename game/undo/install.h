#pragma once
// Undo in a context: the edit history of the open map (edit_history.h),
// listening to cell editing, and the undo button of the game screen.

namespace engine {
class Context;
}

namespace town::undo {

void install(engine::Context& context);

}  // namespace town::undo
