/*
 * Turns each template into indented JSON text and hands it to a helper that creates the folders,
 * writes a sibling file and renames it. A reported failure is logged and counted, and the loop
 * goes on to the remaining templates.
 */
#include "tools/tilegen/template_files.h"

#include <fstream>
#include <iostream>
#include <system_error>

namespace tilegen {

namespace {

bool writeOne(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return false;
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows may refuse on an open
        // file.
        std::ofstream stream(temp, std::ios::binary | std::ios::trunc);
        stream << text;
        if (!stream.flush()) return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace

int writeTemplates(const std::filesystem::path& out,
                   const std::map<std::string, nlohmann::json>& templates) {
    int failures = 0;
    for (const auto& [path, tree] : templates) {
        // Slashes in the path become folders: "Prefab/Game/Car/car" gives
        // <out>/Prefab/Game/Car/car.json.
        const std::filesystem::path file = out / (path + ".json");
        if (writeOne(file, tree.dump(1) + "\n")) continue;
        std::cerr << "tilegen: cannot write " << file.string() << "\n";
        ++failures;
    }
    return failures;
}

}  // namespace tilegen
