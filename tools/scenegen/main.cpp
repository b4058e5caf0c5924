// scenegen: writes the generated scene files into the runtime asset folder:
// the game scene (Scenes/Game.json) and the studio logo the intro plays
// (Intro/...). Usage: scenegen --out DIR. Each file is written under a
// temporary name and renamed into place; exit code 1 names what failed.

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/core/safe_files.h"
#include "tools/scenegen/game_scene.h"
#include "tools/scenegen/intro_art.h"

namespace {

bool writeFile(const std::filesystem::path& root, const std::string& relative,
               const std::string& bytes) {
    const std::filesystem::path file = root / std::filesystem::u8path(relative);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (auto failed =
            engine::safe_files::replace(file, bytes, engine::safe_files::Durability::Unsynced)) {
        std::cerr << "scenegen: cannot write " << file << ": " << *failed << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::cerr << "usage: scenegen --out DIR\n";
        return 1;
    }
    const std::filesystem::path out = argv[2];
    if (!writeFile(out, "Scenes/Game.json", scenegen::gameScene().dump(1) + "\n")) return 1;
    int written = 1;
    bool ok = true;
    {
        assetgen::Fonts fonts;
        for (const scenegen::WrittenFile& file : scenegen::introLogo(fonts)) {
            ok = writeFile(out, file.relative, std::string(file.bytes.begin(), file.bytes.end()));
            if (!ok) break;
            ++written;
        }
    }
    // Hand back the font caches cairo and fontconfig keep for the process.
    cairo_debug_reset_static_data();
    FcFini();
    if (!ok) return 1;
    std::cout << "scenegen: " << written << " files\n";
    return 0;
}
