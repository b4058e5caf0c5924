#pragma once
// Reading environment variables through a function, so that what the
// platform layer derives from them (language, data folder) can be tested
// without touching the process environment.

#include <functional>
#include <optional>
#include <string>

namespace engine {

// The value of a variable, or none when it is unset or empty.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

EnvLookup processEnvironment();

}  // namespace engine
