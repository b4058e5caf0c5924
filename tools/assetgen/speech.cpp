/*
 * Turns text into WAV bytes by running espeak-ng and then sox as outside programs, with a cache in
 * front so that unchanged clips need no new run. Both public methods take the same path: describe
 * the commands with a placeholder for file names, hash that description into a key, and hand the
 * cache a function that makes the clip at a given path. An empty path from the cache means
 * failure, which is logged and returned as an empty vector, so one failed clip does not stop the
 * caller.
 */
#include "tools/assetgen/speech.h"

#include <fstream>
#include <iostream>

namespace assetgen {

namespace {

// Bumped when the way clips are made changes, so old cache entries are not reused.
const std::string kRecipe = "speech-v1";

// Builds the argument list for one spoken line. The same function serves the cache key and the
// real run, so the two differ only in the output name.
std::vector<std::string> espeak(const std::string& voice, int speed, int pitch,
                                const std::string& text, const std::string& out) {
    return {"espeak-ng",           "-v", voice, "-s", std::to_string(speed), "-p",
            std::to_string(pitch), "-w", out,   text};
}

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Flattens the commands into one list with the recipe first, so a new recipe string changes the
// key of each clip.
std::vector<std::string> keyOf(const std::vector<std::vector<std::string>>& commands) {
    std::vector<std::string> key{kRecipe};
    for (const auto& command : commands) key.insert(key.end(), command.begin(), command.end());
    return key;
}

}  // namespace

std::vector<uint8_t> Speech::line(const std::string& voice, int speed, int pitch,
                                  const std::string& text) const {
    // The fixed name "<raw>" stands in for the temporary file, because a real path in the key
    // would tie the key to where the output is written.
    const auto speak = espeak(voice, speed, pitch, text, "<raw>");
    // This list must match the sox call below by hand: an option changed only there would leave
    // the key as it was and bring back the old clip.
    const std::vector<std::string> shape = {"sox", "<raw>", "-r",  "44100", "<out>", "gain",
                                            "-n",  "-1",    "pad", "0.05",  "0.2"};
    const std::string key = ExternalTool::hash(keyOf({speak, shape}));
    const auto cached = cache_.get(key, [&](const std::filesystem::path& out) {
        const std::string raw = out.string() + ".raw.wav";
        bool ok = ExternalTool::run(espeak(voice, speed, pitch, text, raw)) == 0;
        ok = ok && ExternalTool::run({"sox", raw, "-r", "44100", out.string(), "gain", "-n", "-1",
                                      "pad", "0.05", "0.2"}) == 0;
        // The error_code form of remove does not throw when espeak-ng left no file behind.
        std::error_code ec;
        std::filesystem::remove(raw, ec);
        return ok;
    });
    if (cached.empty()) {
        std::cerr << "assetgen: espeak-ng or sox failed for \"" << text
                  << "\"; the clip is left out\n";
        return {};
    }
    return readAll(cached);
}

std::vector<uint8_t> Speech::effect(const SpeechEffect& effect) const {
    std::vector<std::vector<std::string>> commands;
    for (const SpeechLine& spoken : effect.lines)
        commands.push_back(espeak(spoken.voice, spoken.speed, spoken.pitch, spoken.text, "<raw>"));
    // Only the effect's own sox options enter the key. The fixed mixing options further down do
    // not, so changing those needs a new kRecipe.
    std::vector<std::string> shape = {"sox"};
    shape.insert(shape.end(), effect.sox.begin(), effect.sox.end());
    commands.push_back(shape);
    const std::string key = ExternalTool::hash(keyOf(commands));
    const auto cached = cache_.get(key, [&](const std::filesystem::path& out) {
        std::vector<std::string> parts;
        bool ok = true;
        // Stops at the first line that fails. The name is stored before the run, so a half-written
        // part is still deleted afterwards.
        for (size_t i = 0; i < effect.lines.size() && ok; ++i) {
            const SpeechLine& spoken = effect.lines[i];
            parts.push_back(out.string() + "." + std::to_string(i) + ".wav");
            ok = ExternalTool::run(espeak(spoken.voice, spoken.speed, spoken.pitch, spoken.text,
                                          parts.back())) == 0;
        }
        std::vector<std::string> mix = {"sox"};
        // sox refuses to mix fewer than two inputs, so a single line is passed straight through.
        if (parts.size() > 1) mix.push_back("-m");
        mix.insert(mix.end(), parts.begin(), parts.end());
        mix.insert(mix.end(), {"-r", "44100", "-c", "1", out.string()});
        // Words after the output name are sox effects and run in order, so the final gain sets the
        // peak after the effect's own options have changed the level.
        mix.insert(mix.end(), effect.sox.begin(), effect.sox.end());
        mix.insert(mix.end(), {"gain", "-n", "-1"});
        ok = ok && ExternalTool::run(mix) == 0;
        std::error_code ec;
        for (const std::string& part : parts) std::filesystem::remove(part, ec);
        return ok;
    });
    if (cached.empty()) {
        std::cerr << "assetgen: espeak-ng or sox failed for " << effect.path
                  << "; the clip is left out\n";
        return {};
    }
    return readAll(cached);
}

}  // namespace assetgen
