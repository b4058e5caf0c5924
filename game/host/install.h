#pragma once
// The host bridge's part of a run: the build settings read, the Java
// bridge, the simulated Android host when the run presents itself as an
// Android device, ZunoUser's start-up hook, and the behaviours scenes can
// name (ZunoUCBtn, the relays).

namespace engine {
class Context;
}

namespace town::host {

void install(engine::Context& context);

}  // namespace town::host
