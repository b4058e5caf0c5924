#pragma once
// Writes templates into the runtime asset folder: resource path P becomes
// <out>/P.json, written to a temporary file and renamed into place so a
// reader never sees half a file.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tilegen {

// Returns the number of files that could not be written (each one logged to stderr).
int writeTemplates(const std::filesystem::path& out,
                   const std::map<std::string, nlohmann::json>& templates);

}  // namespace tilegen
