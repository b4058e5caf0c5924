#pragma once
// The three exit counters that pace interstitials: back presses on the game
// screen (BackIndex), back presses on the map list (selectIndex) and closes
// of the collection book (tujianIndex). They start at 0 with the process and
// keep counting across visits of their screens, so they live in the engine
// context (one instance per context), never in statics.

#include <string_view>

namespace engine {
class Context;
}

namespace town {

struct InterstitialCounters {
    int BackIndex = 0;
    int selectIndex = 0;
    int tujianIndex = 0;

    static InterstitialCounters& of(engine::Context& context);

    // Adds one to `counter`, writes its name and the new count to the error
    // log ("BackIndex2"), and returns the new count.
    static int step(engine::Context& context, int& counter, std::string_view name);
    // Sets `counter` back to 0 after its interstitial was asked for.
    static void reset(int& counter) { counter = 0; }
};

}  // namespace town
