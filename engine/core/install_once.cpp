/*
 * Keeps a set of module names in the context, so the first insertion of a name returns true and a
 * repeat returns false.
 */
#include "engine/core/install_once.h"

#include <set>
#include <string>

#include "engine/core/context.h"

namespace engine {

namespace {

struct InstalledModules {
    std::set<std::string, std::less<>> names;
};

}  // namespace

bool firstInstall(Context& context, std::string_view module) {
    return context.single<InstalledModules>().names.emplace(module).second;
}

}  // namespace engine
