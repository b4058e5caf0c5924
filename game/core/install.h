#pragma once
// The game core in a context: its behaviours by the names scenes and
// templates use (the thumbnail taker, the save notice), and the save
// notice's canvas, put up after the first scene (game/core/save_notice.h).
// GameManager itself is a context single made on first use.

namespace engine {
class Context;
}

namespace town::core {

void install(engine::Context& context);

}  // namespace town::core
