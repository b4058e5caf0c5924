#pragma once
// The collection book in a context: its behaviours by the names its canvas
// template uses (the manager, the tabs, the pages and the entry buttons).

namespace engine {
class Context;
}

namespace town::book {

void install(engine::Context& context);

}  // namespace town::book
