#pragma once
// The ads subsystem in a context: its behaviours by the names scenes use
// (the ads manager, the consent step, the review, the phone showcase).

namespace engine {
class Context;
}

namespace town::ads {

void install(engine::Context& context);

}  // namespace town::ads
