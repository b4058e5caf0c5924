// overlaygen --source <assets folder> --out <runtime asset folder>
// Writes the canvases laid over the game screen: the collection book
// ("Tujian/TuJianCanvas" and its displays "TuJian/Show/...") and the
// first-game tutorial's overlays ("Prefab/Game/Teach"). Each file is
// written under a temporary name and renamed into place; a bad table
// writes nothing and exits 1.

#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/safe_files.h"
#include "tools/overlaygen/book_layout.h"
#include "tools/overlaygen/teach_layout.h"

namespace {

bool writeFile(const std::filesystem::path& root, const std::string& resource,
               const std::string& bytes) {
    const std::filesystem::path file = root / std::filesystem::u8path(resource + ".json");
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (auto failed =
            engine::safe_files::replace(file, bytes, engine::safe_files::Durability::Unsynced)) {
        std::cerr << "overlaygen: cannot write " << file << ": " << *failed << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--source") source = argv[i + 1];
        if (option == "--out") out = argv[i + 1];
    }
    if (source.empty() || out.empty()) {
        std::cerr << "usage: overlaygen --source <assets folder> --out <runtime asset folder>\n";
        return 2;
    }
    std::vector<std::pair<std::string, overlaygen::Json>> files;
    try {
        const auto pages = overlaygen::bookPages(
            overlaygen::readFusionTable((std::filesystem::path(source) / "fusion.json").string()));
        files.emplace_back("Tujian/TuJianCanvas", overlaygen::bookCanvas(pages));
        for (auto& shown : overlaygen::showTemplates()) files.push_back(std::move(shown));
        files.emplace_back("Prefab/Game/Teach", overlaygen::teachOverlay());
    } catch (const overlaygen::LayoutError& error) {
        std::cerr << "overlaygen: bad source table, nothing written: " << error.what() << "\n";
        return 1;
    }
    for (const auto& [resource, tree] : files) {
        if (!writeFile(out, resource, tree.dump(1) + "\n")) return 1;
    }
    std::cout << "overlaygen: " << files.size() << " templates\n";
    return 0;
}
