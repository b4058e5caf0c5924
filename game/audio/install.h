#pragma once
// The game's audio in a context: its behaviour by the name templates use
// (the audio manager).

namespace engine {
class Context;
}

namespace town::audio {

void install(engine::Context& context);

}  // namespace town::audio
