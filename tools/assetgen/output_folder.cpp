/*
 * Writes generated files below one root folder and keeps a shared list of successes and a count of
 * failures. Pictures and text both end in writeFile, which does the disk work and then records the
 * outcome under the mutex. Failures are logged and reported by return value, so a run can go on
 * and check the count at the end.
 */
#include "tools/assetgen/output_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace assetgen {

OutputFolder::OutputFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path OutputFolder::pathOf(const std::string& resourcePath,
                                           const std::string& ext) const {
    // The extension is appended as text, so a dot inside the resource name is kept.
    return root_ / std::filesystem::path(resourcePath + ext);
}

bool OutputFolder::writeFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path target = root_ / std::filesystem::path(relative);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::path temp = target;
    temp += ".part";
    bool ok = !ec;
    if (ok) {
        // This block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ok = bool(out);
    }
    if (ok) {
        std::filesystem::rename(temp, target, ec);
        ok = !ec;
    }
    // Taken only after the disk work, so threads can write different files at the same time.
    std::lock_guard lock(mutex_);
    if (!ok) {
        ++failures_;
        std::cerr << "assetgen: cannot write " << target.string() << "; the file is left out\n";
        return false;
    }
    written_.push_back(relative);
    return true;
}

bool OutputFolder::writeText(const std::string& relative, const std::string& text) {
    return writeFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

bool OutputFolder::writePicture(const std::string& resourcePath, const Image& image,
                                const SpriteInfo& info) {
    // An empty result means that encoding failed.
    const std::vector<uint8_t> png = image.encodePng();
    if (png.empty()) {
        std::lock_guard lock(mutex_);
        ++failures_;
        std::cerr << "assetgen: PNG encoding failed for " << resourcePath << "\n";
        return false;
    }
    bool ok = writeFile(resourcePath + ".png", png);
    // Default values get no sidecar.
    const bool defaults = info.pivotX == 0.5 && info.pivotY == 0.5 && info.ppu == 100;
    if (!defaults) {
        char sidecar[128];
        std::snprintf(sidecar, sizeof sidecar, "{\"pivot\": [%.6g, %.6g], \"ppu\": %.6g}\n",
                      info.pivotX, info.pivotY, info.ppu);
        // writeText stands first so that the sidecar is attempted even when the picture failed;
        // either failure makes the result false.
        ok = writeText(resourcePath + ".sprite.json", sidecar) && ok;
    }
    return ok;
}

std::vector<std::string> OutputFolder::written() const {
    std::lock_guard lock(mutex_);
    // Sorts a copy, so the result does not depend on which thread finished first.
    std::vector<std::string> out = written_;
    std::sort(out.begin(), out.end());
    return out;
}

int OutputFolder::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

}  // namespace assetgen
