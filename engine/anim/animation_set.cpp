/*
 * Builds an AnimationSet from JSON and looks clips up by name. parse() checks the top level, then
 * readClip() checks each entry and resolves its pictures; a bad entry costs that entry alone,
 * while a bad top level costs the whole set. A set that parse() returns has at least one clip,
 * each clip has at least one frame and a rate above 0, and the clips are sorted, which first(),
 * find() and the frame arithmetic of armatures depend on.
 */
#include "engine/anim/animation_set.h"

#include <algorithm>

namespace engine {

namespace {

using nlohmann::json;

// An entry's "fps", or `fallback` when it has none; 0 when it is not a number.
float fpsOf(const json& entry, float fallback) {
    const auto it = entry.find("fps");
    if (it == entry.end()) return fallback;
    // The 0 fails the callers' check for a rate above 0, so a wrong type is rejected there instead
    // of falling back.
    return it->is_number() ? it->get<float>() : 0.0f;
}

// The default play count; none (with a problem noted) when it is unusable.
std::optional<int> playTimesOf(const json& entry, const std::string& where,
                               std::vector<std::string>& problems) {
    // "playTimes" wins over "loop": with 3 and false the result is 3. An unusable value does not
    // fall through to "loop" either.
    if (const auto it = entry.find("playTimes"); it != entry.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0) return it->get<int>();
        problems.push_back(where + ": \"playTimes\" must be a whole number from 0; " +
                           "the animation is left out");
        return std::nullopt;
    }
    if (const auto it = entry.find("loop"); it != entry.end()) {
        if (it->is_boolean()) return it->get<bool>() ? 0 : 1;
        problems.push_back(where + ": \"loop\" must be true or false; the animation is left out");
        return std::nullopt;
    }
    return 0;
}

bool isPathList(const json& frames) {
    // The empty list is refused because the frame index is later taken modulo the number of
    // frames.
    return frames.is_array() && !frames.empty() &&
           std::all_of(frames.begin(), frames.end(), [](const json& f) { return f.is_string(); });
}

std::optional<AnimationClip> readClip(const std::string& name, const json& entry, float setFps,
                                      const SpriteResolver::Resolve& resolve,
                                      std::vector<std::string>& problems) {
    const std::string where = "animation \"" + name + "\"";
    if (!entry.is_object()) {
        problems.push_back(where + " is not an object; it is left out");
        return std::nullopt;
    }
    const auto frames = entry.find("frames");
    if (frames == entry.end() || !isPathList(*frames)) {
        problems.push_back(where +
                           ": \"frames\" must be a non-empty list of picture paths; the "
                           "animation is left out");
        return std::nullopt;
    }
    const float fps = fpsOf(entry, setFps);
    if (fps <= 0) {
        problems.push_back(where + ": \"fps\" must be a number above 0; the animation is left out");
        return std::nullopt;
    }
    const std::optional<int> playTimes = playTimesOf(entry, where, problems);
    if (!playTimes) return std::nullopt;

    AnimationClip clip;
    clip.name = name;
    clip.fps = fps;
    clip.playTimes = *playTimes;
    for (const json& f : *frames) {
        const std::string path = f.get<std::string>();
        // With no resolver every frame is null and no problem is noted per picture;
        // AnimationLibrary::load() reports that case once for the set.
        SpriteRef sprite = resolve ? resolve(path) : nullptr;
        if (!sprite && resolve) {
            problems.push_back(where + ": picture \"" + path +
                               "\" not found; that frame shows nothing");
        }
        clip.framePaths.push_back(path);
        // A missing picture still takes its place, which keeps `frames` parallel to `framePaths`
        // and the clip's duration unchanged.
        clip.frames.push_back(std::move(sprite));
    }
    return clip;
}

}  // namespace

std::optional<AnimationSet> AnimationSet::parse(const json& data,
                                                const SpriteResolver::Resolve& resolve,
                                                std::vector<std::string>& problems) {
    if (!data.is_object()) {
        problems.push_back("the data is not a JSON object");
        return std::nullopt;
    }
    const float setFps = fpsOf(data, kDefaultFps);
    // This rejects the set even when every animation has an "fps" of its own.
    if (setFps <= 0) {
        problems.push_back("the top-level \"fps\" must be a number above 0");
        return std::nullopt;
    }
    const auto animations = data.find("animations");
    if (animations == data.end() || !animations->is_object()) {
        problems.push_back("\"animations\" must be an object of named animations");
        return std::nullopt;
    }
    AnimationSet set;
    for (const auto& [name, entry] : animations->items()) {
        auto clip = readClip(name, entry, setFps, resolve, problems);
        if (clip) set.clips_.push_back(std::move(*clip));
    }
    if (set.clips_.empty()) {
        problems.push_back("no usable animation");
        return std::nullopt;
    }
    std::sort(set.clips_.begin(), set.clips_.end(),
              [](const AnimationClip& a, const AnimationClip& b) { return a.name < b.name; });
    return set;
}

const AnimationClip* AnimationSet::find(std::string_view name) const {
    // The search yields the first name not less than `name`, which may be a different one: among
    // "hd_1" and "zou", looking for "run" lands on "zou", so equality is checked before returning.
    // The pointer refers into clips_ and is good only while the set lives.
    const auto it = std::lower_bound(
        clips_.begin(), clips_.end(), name,
        [](const AnimationClip& clip, std::string_view n) { return clip.name < n; });
    return it != clips_.end() && it->name == name ? &*it : nullptr;
}

}  // namespace engine
