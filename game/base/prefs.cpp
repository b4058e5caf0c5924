/*
 * Passes the game's reads and writes on to the context's preference store. Each access looks the
 * store up afresh through find, so no pointer to it is kept here and a store installed later is
 * used from the next call on. A flush without a store does nothing and logs nothing.
 */
#include "game/base/prefs.h"

#include <limits>

#include "engine/core/context.h"
#include "engine/prefs/preference_store.h"

namespace town::prefs {

namespace {

void reportMissing(engine::Context& context, std::string_view what, std::string_view key) {
    context.log().error("No preference store: " + std::string(what) + " of \"" + std::string(key) +
                        "\" is lost");
}

}  // namespace

engine::PreferenceStore* find(engine::Context& context) {
    return context.findSingle<engine::PreferenceStore>();
}

bool hasKey(engine::Context& context, std::string_view key) {
    const auto* store = find(context);
    // False both for an absent key and for an absent store.
    return store && store->hasKey(key);
}

int getInt(engine::Context& context, std::string_view key) {
    const auto* store = find(context);
    return store ? store->getInt(key) : 0;
}

std::string getString(engine::Context& context, std::string_view key) {
    const auto* store = find(context);
    return store ? store->getString(key) : std::string();
}

void setInt(engine::Context& context, std::string_view key, int value) {
    auto* store = find(context);
    if (!store) return reportMissing(context, "the write", key);
    store->setInt(key, value);
}

void setString(engine::Context& context, std::string_view key, std::string_view value) {
    auto* store = find(context);
    if (!store) return reportMissing(context, "the write", key);
    store->setString(key, value);
}

void countUp(engine::Context& context, std::string_view key) {
    const int value = getInt(context, key);
    // At the largest int the addition would overflow, which is undefined behaviour for signed
    // numbers. A count of 4 is stored as 5; without a store the count reads as 0 and setInt logs
    // the lost write.
    if (value < std::numeric_limits<int>::max()) setInt(context, key, value + 1);
}

void flush(engine::Context& context) {
    if (auto* store = find(context)) store->flush();
}

}  // namespace town::prefs
