/*
 * Finds asset files by resource path, reads them whole and turns them into bitmaps, sprites,
 * clips, templates or text. A load goes through fileFor, which checks the path and picks the file,
 * then readFile, then a decoder or parser. Except for text, the outcome is kept in a map per kind,
 * failures included, so a file that appears or changes later is not seen by a path already asked
 * for. Messages pass through reportOnce, whose keys join a kind and the path.
 */
#include "engine/resources/resources.h"

#include <fstream>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/png_decode.h"
#include "engine/resources/resource_path.h"

namespace engine {

namespace {

// In one read of the size the file has: music files are megabytes.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file) {
    // Opened at the end so that tellg gives the size; the buffer is later cut to the bytes really
    // read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// [0.5, 0.25, 9] gives (0.5, 0.25), the third value ignored; a short array or a non-number in the
// first two places gives the fallback.
Vec2 readVec2(const nlohmann::json& j, Vec2 fallback) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

}  // namespace

Resources::Resources(std::filesystem::path root, Log& log) : root_(std::move(root)), log_(log) {}

std::optional<std::filesystem::path> Resources::fileFor(
    const std::string& path, std::initializer_list<const char*> extensions) const {
    if (!isSafeResourcePath(path)) return std::nullopt;
    for (const char* ext : extensions) {
        // The path is UTF-8 text; u8path keeps names such as "水" intact where the native narrow
        // encoding differs.
        std::filesystem::path file = root_ / std::filesystem::u8path(path + ext);
        // With an error code, a file system failure counts as not found instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

// A damaged or missing file is named in one line, however often it is asked for.
void Resources::reportOnce(const std::string& key, LogLevel level, const std::string& message) {
    if (reported_[key]) return;
    reported_[key] = true;
    log_.write(level, message);
}

// Shares its key with the damaged-file message in objectTemplate, so whichever comes first
// silences the other for that path.
void Resources::reportMissingTemplate(const std::string& path) {
    reportOnce("template:" + path, LogLevel::Error, "Template not found: " + path);
}

std::shared_ptr<Bitmap> Resources::bitmap(const std::string& path) {
    if (auto it = bitmaps_.find(path); it != bitmaps_.end()) return it->second;
    std::shared_ptr<Bitmap> result;
    if (auto file = fileFor(path, {".png"})) {
        auto bytes = readFile(*file);
        auto decoded = bytes ? decodePng(*bytes) : std::nullopt;
        if (decoded) {
            result = std::make_shared<Bitmap>(std::move(*decoded));
        } else {
            reportOnce("bitmap:" + path, LogLevel::Warning,
                       "Picture could not be decoded: " + file->string() + " (shown as nothing)");
        }
    } else {
        reportOnce("bitmap:" + path, LogLevel::Warning, "Picture not found: " + path);
    }
    // Null is stored too, so a bad picture is not searched for or decoded again.
    bitmaps_[path] = result;
    return result;
}

SpriteRef Resources::sprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    // A failure has been logged by bitmap(), so a null here is cached without another message.
    auto pixels = bitmap(path);
    SpriteRef result;
    if (pixels) {
        auto s = std::make_shared<Sprite>();
        s->path = path;
        s->bitmap = pixels;
        s->region = {0, 0, static_cast<float>(pixels->width), static_cast<float>(pixels->height)};
        if (auto meta = fileFor(path, {".sprite.json"})) {
            auto bytes = readFile(*meta);
            // With exceptions off, bad or empty input parses to a discarded value, which fails
            // is_object(); the sprite then keeps its default settings.
            auto json =
                nlohmann::json::parse(bytes ? *bytes : std::vector<std::uint8_t>{}, nullptr, false);
            if (json.is_object()) {
                s->pivot = readVec2(json.value("pivot", nlohmann::json()), s->pivot);
                // Zero and negative values are ignored, leaving the default scale.
                if (json.contains("ppu") && json["ppu"].is_number() && json["ppu"].get<float>() > 0)
                    s->pixelsPerUnit = json["ppu"].get<float>();
            } else {
                reportOnce("meta:" + path, LogLevel::Warning,
                           "Picture settings unreadable: " + meta->string() + " (defaults used)");
            }
        }
        result = s;
    }
    sprites_[path] = result;
    return result;
}

// With both files present the .wav wins. The decoder must be set before the first request: without
// one the clip is reported as undecodable and the null stays cached.
ClipRef Resources::clip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    ClipRef result;
    if (auto file = fileFor(path, {".wav", ".ogg"})) {
        auto bytes = readFile(*file);
        if (bytes && clipDecoder_) result = clipDecoder_(*bytes, path);
        if (!result)
            reportOnce("clip:" + path, LogLevel::Warning,
                       "Audio clip could not be decoded: " + file->string() + " (silent)");
    } else {
        reportOnce("clip:" + path, LogLevel::Warning, "Audio clip not found: " + path + " (silent)");
    }
    clips_[path] = result;
    return result;
}

// A missing file gives null without a log line; that message comes from reportMissingTemplate.
TemplateRef Resources::objectTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    TemplateRef result;
    if (auto file = fileFor(path, {".json"})) {
        auto bytes = readFile(*file);
        auto json =
            nlohmann::json::parse(bytes ? *bytes : std::vector<std::uint8_t>{}, nullptr, false);
        if (json.is_object()) {
            result = std::make_shared<Template>(Template{path, std::move(json)});
        } else {
            reportOnce("template:" + path, LogLevel::Error,
                       "Template is not valid JSON: " + file->string() + " (treated as missing)");
        }
    }
    templates_[path] = result;
    return result;
}

// Neither cached nor logged: each call reads the file again. An empty file gives an empty string,
// not nullopt.
std::optional<std::string> Resources::text(const std::string& path) {
    auto file = fileFor(path, {".txt"});
    if (!file) return std::nullopt;
    auto bytes = readFile(*file);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
