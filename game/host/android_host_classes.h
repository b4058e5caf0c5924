#pragma once
// The class definitions of the simulated Android host (android_host.h),
// one function per Java class family.

#include <memory>
#include <string>

#include "engine/bridge/thread_mailbox.h"

namespace engine {
class Context;
class JavaBridge;
}  // namespace engine

namespace town {

class AndroidHost;

void defineHostPlayer(engine::JavaBridge& bridge);
void defineHostUtils(engine::JavaBridge& bridge, engine::Context& context, AndroidHost& host);
void defineHostAppManager(engine::JavaBridge& bridge, engine::Context& context, AndroidHost& host);
void defineHostAnalytics(engine::JavaBridge& bridge, AndroidHost& host,
                         std::shared_ptr<engine::ThreadMailbox<std::string>> errors);
void defineHostAdmobExt(engine::JavaBridge& bridge, AndroidHost& host);

}  // namespace town
