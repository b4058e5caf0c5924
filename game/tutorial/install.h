#pragma once
// The tutorial in a context: its behaviours by the names its overlay
// template uses (the tutorial and the pulse of its markers).

namespace engine {
class Context;
}

namespace town::tutorial {

void install(engine::Context& context);

}  // namespace town::tutorial
