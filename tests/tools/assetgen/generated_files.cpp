/*
 * Locates and reads generated files for the tests and runs the generator as a child process. The
 * folders come from macros set at build time. Pictures and clips share one path: the resource path
 * gets its extension, the bytes are read, and a missing file ends as an empty optional before any
 * decoding. A generator run collects stderr in a temporary file, which is read once the child has
 * ended and is then removed.
 */
#include "generated_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

extern char** environ;

namespace assetgen::test {

std::filesystem::path assetDir() { return TOWN_ASSET_DIR; }
std::filesystem::path sourceDir() { return std::filesystem::path(TOWN_SOURCE_DIR) / "assets"; }

const Tables& sourceTables() {
    // Loaded on the first call and shared by later ones. If load throws, nothing is kept and the
    // next call tries again.
    static const Tables tables = Tables::load(sourceDir());
    return tables;
}

std::optional<std::vector<uint8_t>> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Only a file that cannot be opened gives nullopt; an empty file gives an empty vector.
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

std::optional<Image> picture(const std::string& resourcePath) {
    auto bytes = readBytes(assetDir() / (resourcePath + ".png"));
    if (!bytes) return std::nullopt;
    return Image::decodePng(*bytes, nullptr);
}

std::optional<WavInfo> clip(const std::string& resourcePath) {
    auto bytes = readBytes(assetDir() / (resourcePath + ".wav"));
    if (!bytes) return std::nullopt;
    return Wav::inspect(*bytes);
}

RunResult runAssetgen(const std::vector<std::string>& args) {
    // A file, unlike a pipe, cannot fill up and block the child while waitpid below is waiting for
    // it.
    char errorsPath[] = "/tmp/assetgen_stderr_XXXXXX";
    const int fd = mkstemp(errorsPath);
    std::vector<std::string> all = {ASSETGEN_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, so all must not change until the spawn is done.
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    RunResult result;
    pid_t pid = 0;
    // The status stays -1 when the program cannot be started, and a child ended by a signal also
    // gives -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    if (auto bytes = readBytes(errorsPath)) result.errors.assign(bytes->begin(), bytes->end());
    std::filesystem::remove(errorsPath);
    return result;
}

}  // namespace assetgen::test
