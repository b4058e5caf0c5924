#pragma once
// The game's way into the preference store of the running app. The app
// installs the store as a context single; until it has (tools, some tests)
// reads give the store's defaults (0 and empty text) and writes are dropped
// with an error line naming the key, so nothing pretends to be stored.

#include <string>
#include <string_view>

namespace engine {
class Context;
class PreferenceStore;
}  // namespace engine

namespace town::prefs {

engine::PreferenceStore* find(engine::Context& context);

bool hasKey(engine::Context& context, std::string_view key);
int getInt(engine::Context& context, std::string_view key);
std::string getString(engine::Context& context, std::string_view key);
void setInt(engine::Context& context, std::string_view key, int value);
void setString(engine::Context& context, std::string_view key, std::string_view value);
// Adds one to a counter entry. A counter already at the largest integer (a
// damaged or edited store may hold anything) stays there instead of wrapping.
void countUp(engine::Context& context, std::string_view key);
void flush(engine::Context& context);

}  // namespace town::prefs
