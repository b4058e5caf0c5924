/*
 * Turns the state of a running context into one JSON document and writes it to disk. dumpScene
 * flattens the object trees through addTree and objectJson, then adds what the smaller helpers
 * collect. Taking the log and the started clips empties those records, so calling dumpScene
 * changes the context and a second call does not report the same entries again. writeDump
 * serialises the result.
 */
#include "app/scene_dump.h"

#include <fstream>

#include "app/json_field_writer.h"
#include "app/screen_locator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/preference_store.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// The sprite and text entries come from the first live component that yields one; later components
// fill an entry only while it is still empty. A missing sprite, text or rect is written as null,
// so each object has the same eight keys.
Json objectJson(engine::Object& object) {
    Json components = Json::array();
    std::optional<std::string> sprite;
    std::optional<std::string> text;
    for (const auto& component : object.components()) {
        if (component->isDestroyed()) continue;
        JsonFieldWriter writer;
        component->visitFields(writer);
        if (!sprite) sprite = writer.spritePath();
        if (!text) text = writer.text();
        components.push_back({{"type", std::string(component->typeName())},
                              {"enabled", component->enabled()},
                              {"fields", writer.fields()}});
    }
    const auto rect = uiScreenRect(object);
    return {{"path", object.path()},
            {"name", object.name()},
            {"active", object.activeInHierarchy()},
            {"components", std::move(components)},
            {"sprite", sprite ? Json(*sprite) : Json(nullptr)},
            {"text", text ? Json(*text) : Json(nullptr)},
            {"position", vec3Json(object.transform().position())},
            {"rect", rect ? rectJson(*rect) : Json(nullptr)}};
}

// Parents come before their children in one flat list. A destroyed object takes its whole subtree
// out of the dump, while an inactive one is still listed, with "active" false.
void addTree(engine::Object& object, Json& out) {
    if (object.isDestroyed()) return;
    out.push_back(objectJson(object));
    for (const auto& child : object.children()) addTree(*child, out);
}

// Integers and strings get separate objects, so equal keys cannot collide. Without a store both
// are present but empty.
Json prefsJson(engine::Context& context) {
    Json ints = Json::object();
    Json strings = Json::object();
    if (auto* store = context.findSingle<engine::PreferenceStore>()) {
        store->forEachInt([&](const std::string& key, int value) { ints[key] = value; });
        store->forEachString(
            [&](const std::string& key, const std::string& value) { strings[key] = value; });
    }
    return {{"ints", std::move(ints)}, {"strings", std::move(strings)}};
}

Json logJson(engine::Context& context) {
    Json lines = Json::array();
    for (const auto& line : context.log().drain())
        lines.push_back({{"level", engine::logLevelName(line.level)}, {"text", line.text}});
    return lines;
}

// A started clip's source as its index in the audio manager's pool (0 is
// the music source); -1 for sources outside the pool (the rain's, the intro's).
int poolIndexOf(int sourceId) {
    const town::AudioManager* manager = town::AudioManager::Main();
    if (!manager) return -1;
    // An empty slot is skipped but still counts towards the index: with ids 7, none, 9 in the
    // pool, source 9 gives 2.
    for (std::size_t i = 0; i < manager->audios.size(); ++i) {
        const engine::AudioSource* source = manager->audios[i].get();
        if (source && source->id() == sourceId) return static_cast<int>(i);
    }
    return -1;
}

Json soundsJson(engine::Context& context) {
    Json sounds = Json::array();
    auto* mixer = context.findSingle<engine::AudioMixer>();
    if (!mixer) return sounds;
    for (const auto& started : mixer->drainStarted())
        sounds.push_back({{"clip", started.clip},
                          {"loop", started.loop},
                          {"source", poolIndexOf(started.source)}});
    return sounds;
}

// The opener's list is read, not drained, so a URL can appear in several dumps.
Json urlsJson(engine::Context& context) {
    auto* opener = context.findSingle<engine::UrlOpener>();
    return opener ? Json(opener->requested()) : Json::array();
}

}  // namespace

Json dumpScene(engine::Context& context) {
    Json objects = Json::array();
    for (engine::Object* root : context.scenes().roots()) addTree(*root, objects);
    // ordered_json keeps insertion order, so the keys reach the file in the order they are added
    // here and below.
    Json dump = {{"scene", context.scenes().activeSceneName()},
                 {"frame", context.clock().frameCount()},
                 {"time", context.clock().time()},
                 {"objects", std::move(objects)},
                 {"prefs", prefsJson(context)}};
    dump["log"] = logJson(context);
    dump["sounds"] = soundsJson(context);
    dump["urls"] = urlsJson(context);
    // The global volume of everything heard (0 while an ad is on screen).
    dump["listenerVolume"] = context.single<engine::AudioMixer>().listenerVolume();
    dump["sceneFrame"] = context.scenes().openedAtFrame();
    // The map being edited: the name the game scene's cells are stored under.
    const auto* game = context.findSingle<town::GameManager>();
    dump["mapname"] = game ? game->mapname : std::string();
    return dump;
}

bool writeDump(engine::Context& context, const std::filesystem::path& file, std::string& error) {
    // Names and stored texts are bytes; invalid UTF-8 shows as U+FFFD instead of failing.
    const std::string text =
        dumpScene(context).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
        "\n";
    // The dump is complete before the file is opened, so a failed write has still consumed the
    // drained log lines and clips.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Checked after close(), which flushes the buffer: this one test covers a failed open, write
    // or final flush.
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace app
