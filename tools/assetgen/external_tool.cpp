/*
 * Starts outside programs and waits for them, makes short keys from lists of texts, and stores
 * finished clips under such keys. ToolCache::get knows nothing of the programs: it calls make to
 * fill a temporary file and renames it into place on success, so an interrupted run leaves no
 * half-written file under the cached name.
 */
#include "tools/assetgen/external_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace assetgen {

int ExternalTool::run(const std::vector<std::string>& args) {
    if (args.empty()) return -1;
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which stay alive until the child has been waited
    // for.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Empty input means a program that reads standard input gets end of file instead of waiting on
    // the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number directly and does not set pid on failure, so there is
    // no child to wait for.
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit status and is reported as -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ExternalTool::hash(const std::vector<std::string>& texts) {
    uint64_t digest = 1469598103934665603ull;
    for (const std::string& text : texts) {
        for (unsigned char byte : text) {
            digest ^= byte;
            digest *= 1099511628211ull;
        }
        digest ^= 0xff;  // separator, so ("ab","c") and ("a","bc") differ
        digest *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(digest));
    return out;
}

std::filesystem::path ToolCache::get(
    const std::string& key, const std::function<bool(const std::filesystem::path&)>& make) const {
    const std::filesystem::path cached = dir_ / (key + ".wav");
    std::error_code ec;
    // A file of 44 bytes or fewer counts as absent and is made again.
    if (std::filesystem::is_regular_file(cached, ec) && std::filesystem::file_size(cached, ec) > 44)
        return cached;
    std::filesystem::create_directories(dir_, ec);
    // The temporary file shares the folder with the final one, so the rename stays within one file
    // system.
    const std::filesystem::path temp = dir_ / (key + ".part.wav");
    if (!make(temp)) {
        std::filesystem::remove(temp, ec);
        return {};
    }
    std::filesystem::rename(temp, cached, ec);
    return ec ? std::filesystem::path() : cached;
}

}  // namespace assetgen
