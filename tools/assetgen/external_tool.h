#pragma once
// Runs the outside programs the sounds need (espeak-ng, sox) directly with
// posix_spawnp, never through a shell, and keeps their results in a cache
// folder keyed by a hash of every command line, so reruns skip them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

class ExternalTool {
  public:
    // Runs the program (found on PATH) with `args`, output discarded; returns
    // its exit status, or -1 when it could not be started.
    static int run(const std::vector<std::string>& args);

    // 64-bit FNV-1a of the texts, as 16 hexadecimal digits.
    static std::string hash(const std::vector<std::string>& texts);
};

// Results of outside programs, one file per key in `dir`.
class ToolCache {
  public:
    explicit ToolCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The cached file for the key; when absent, `make` is called with a
    // temporary path to fill and the result is moved into the cache. Returns
    // the cached path, or an empty path when `make` fails.
    std::filesystem::path get(const std::string& key,
                              const std::function<bool(const std::filesystem::path&)>& make) const;

  private:
    std::filesystem::path dir_;
};

}  // namespace assetgen
