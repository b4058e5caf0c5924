#pragma once
// Puts the Java bridge into the context. It starts with no host classes:
// the platform's host (if the run has one) defines them afterwards.

namespace engine {

class Context;
class JavaBridge;

JavaBridge& installBridge(Context& context);

}  // namespace engine
