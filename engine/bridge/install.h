#pragma once
// Puts the Java bridge into the context. It starts with no host classes:
// the platform's host (if the run has one) defines them afterwards.

namespace engine {
class Context;
class JavaBridge;
}  // namespace engine

namespace engine::bridge {

void install(Context& context);

}  // namespace engine::bridge
