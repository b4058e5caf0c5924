#include "engine/bridge/install.h"

#include "engine/bridge/java_bridge.h"
#include "engine/core/context.h"

namespace engine {

JavaBridge& installBridge(Context& context) { return context.single<JavaBridge>(); }

}  // namespace engine
