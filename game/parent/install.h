#pragma once
// The parent area in a context: its behaviours by the names its templates
// use (the parental gate, the parents' page, cross-promotion).

namespace engine {
class Context;
}

namespace town::parent {

void install(engine::Context& context);

}  // namespace town::parent
