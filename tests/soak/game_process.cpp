/*
 * Starts a program with pipes on its standard input and output, exchanges numbered script lines
 * with it and collects its exit status. start() sets up the pipes and resets the per-run state,
 * send() writes a line and has readLine() wait for the answer, and finish() or waitForExit() reaps
 * the child. A positive pid_ marks a child not yet reaped, and start() refuses to run until that
 * is over. Bytes read past one answer stay in buffer_ for the next.
 */
#include "tests/soak/game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace soak {

// The pid_ check matters: kill() with -1 would signal every process this one may signal. The wait
// after the kill keeps the child from staying a zombie.
GameProcess::~GameProcess() {
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool GameProcess::start(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment,
                        const std::filesystem::path& workFolder,
                        const std::filesystem::path& errorFile, std::string& error) {
    if (pid_ > 0) {
        error = "the game is running already";
        return false;
    }
    // waitForExit() leaves the output open, so a finished run's descriptors are closed here.
    // Setting them to -1 keeps the destructor from closing them again if the pipes fail.
    for (int* end : {&input_, &output_}) {
        if (*end >= 0) ::close(*end);
        *end = -1;
    }
    // Leftover output would be taken for the new run's first answer, and a new child counts its
    // lines from 1 again.
    buffer_.clear();
    nextLine_ = 1;
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // argv and envp point into these copies, so neither vector of strings may change once the
    // pointers are taken.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The given variables go ahead of the inherited ones, so a lookup that stops at the first
    // match finds them.
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in order, so a relative errorFile is opened inside workFolder. The
    // duplicates made for 0 and 1 lose the close-on-exec flag and survive into the program.
    posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = ::posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(),
                                      envp.data());
    // The child's pipe ends are closed on this side too; with fromChild[1] still open here,
    // readLine() would never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    if (spawned != 0) {
        pid_ = -1;
        error = "cannot start " + words[0] + ": " + std::strerror(spawned);
        return false;
    }
    return true;
}

bool GameProcess::readLine(std::string& line, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The buffer is checked before the clock, so a line already received is returned even when
        // no time is left.
        if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
            line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            line = "no answer within " + std::to_string(timeoutMs) + " ms";
            return false;
        }
        pollfd ready{output_, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the deadline check above decides.
        if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            line = "the game ended without an answer";
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

bool GameProcess::send(const std::string& line, std::string& answer, int timeoutMs) {
    const std::string text = line + "\n";
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(input_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            answer = "the game no longer reads its script";
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The number is used up even if no answer comes. The third line accepts only "ok 3", so a late
    // "ok 2" is not taken for it.
    const int number = nextLine_++;
    if (!readLine(answer, timeoutMs)) return false;
    return answer == "ok " + std::to_string(number);
}

long GameProcess::statusField(const char* name) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == name) {
            status >> value;
            return value;
        }
        // Skips the rest of a line whose key differs; from "VmRSS: 51200 kB" the value is 51200.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

long GameProcess::residentKb() const { return statusField("VmRSS:"); }
long GameProcess::peakResidentKb() const { return statusField("VmHWM:"); }

int GameProcess::finish(int timeoutMs) {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    return waitForExit(timeoutMs);
}

int GameProcess::waitForExit(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Once reaped, the number may go to another process, so it must not be signalled again.
    pid_ = -1;
    // An exit with 3 gives 3; a child killed by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace soak
