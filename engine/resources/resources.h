#pragma once
// The runtime asset folder and everything loaded from it by resource path.
// A resource path maps to "<root>/<path>.<ext>": pictures .png (with an
// optional "<path>.sprite.json" giving pivot and pixels per unit), audio
// clips .wav or .ogg, templates and scenes .json, text .txt. Loads are
// cached: a picture is decoded once, a template parsed once. A missing or
// undecodable asset yields none, with one log line per path.

#include <filesystem>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

class Context;
class Log;
class Object;

class Resources {
  public:
    using ClipDecoder =
        std::function<ClipRef(const std::vector<std::uint8_t>& bytes, const std::string& path)>;

    Resources(std::filesystem::path root, Log& log);

    const std::filesystem::path& root() const { return root_; }
    void setClipDecoder(ClipDecoder decoder) { clipDecoder_ = std::move(decoder); }

    SpriteRef sprite(const std::string& path);
    std::shared_ptr<Bitmap> bitmap(const std::string& path);
    ClipRef clip(const std::string& path);
    TemplateRef objectTemplate(const std::string& path);
    std::optional<std::string> text(const std::string& path);

    // Whether a file of that kind exists for the path (no decoding).
    bool hasSprite(const std::string& path) const { return fileFor(path, {".png"}).has_value(); }
    bool hasClip(const std::string& path) const {
        return fileFor(path, {".wav", ".ogg"}).has_value();
    }
    bool hasTemplate(const std::string& path) const { return fileFor(path, {".json"}).has_value(); }

    // The file behind a path, trying the extensions in order; none for unsafe paths.
    std::optional<std::filesystem::path> fileFor(
        const std::string& path, std::initializer_list<const char*> extensions) const;

    // Logs once per path that a template asked for cannot be had; nothing
    // more when its file was already reported as damaged.
    void reportMissingTemplate(const std::string& path);

  private:
    void reportOnce(const std::string& key, LogLevel level, const std::string& message);

    std::filesystem::path root_;
    Log& log_;
    ClipDecoder clipDecoder_;
    std::map<std::string, std::shared_ptr<Bitmap>> bitmaps_;
    std::map<std::string, SpriteRef> sprites_;
    std::map<std::string, ClipRef> clips_;
    std::map<std::string, TemplateRef> templates_;
    std::map<std::string, bool> reported_;
};

}  // namespace engine
