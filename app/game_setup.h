#pragma once
// The game's part of a run: every game behaviour registered under the name
// templates and scenes give it, and the game subsystems' own set-up. Passed
// to Application as its GameSetup.

namespace engine {
class Context;
}

namespace app {

void setUpGame(engine::Context& context);

}  // namespace app
