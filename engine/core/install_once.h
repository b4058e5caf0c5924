#pragma once
// Every module's install(Context&) (in <module>/install.h) registers its
// components and adds its frame hooks once per context: it starts with
//   if (!firstInstall(context, "engine/ui")) return;
// so a set-up that installs a module again (a test fixture, then the test)
// changes nothing the second time.

#include <string_view>

namespace engine {

class Context;

// True the first time `module` is named in this context, false after.
bool firstInstall(Context& context, std::string_view module);

}  // namespace engine
