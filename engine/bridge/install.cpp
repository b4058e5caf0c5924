/*
 * Creates the context's bridge up front, because JavaBridge::of() only looks it up.
 */
#include "engine/bridge/install.h"

#include "engine/bridge/java_bridge.h"
#include "engine/core/context.h"

namespace engine::bridge {

void install(Context& context) { context.single<JavaBridge>(); }

}  // namespace engine::bridge
