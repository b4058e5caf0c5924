#pragma once
// Turns the source tables into the runtime asset folder: collects one job per
// picture or sound, runs them on worker threads, copies artist overrides over
// the generated files, then draws the contact sheets and the map preview from
// what was written, and lists every file in manifest.txt.

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct GeneratorOptions {
    std::filesystem::path source;   // the assets/ folder
    std::filesystem::path out;      // the runtime asset folder
    std::vector<std::string> only;  // resource path prefixes; empty = everything
    unsigned threads = 0;           // 0 = one per core
};

class Generator {
  public:
    explicit Generator(GeneratorOptions options) : options_(std::move(options)) {}
    // Returns the process exit code: 0 when every file was written.
    int run();

  private:
    bool wanted(const std::string& name) const;

    GeneratorOptions options_;
};

}  // namespace assetgen
