/*
 * Runs a private Xvfb as a child process. start() picks a display number, spawns the server with a
 * pipe for its report, waits for that report and then sets display_ and DISPLAY. The destructor
 * ends the child through the pid_ that start() stored, so the object must outlive whatever draws
 * on the display.
 */
#include "bench/window/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace bench {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kFirstDisplay = 157, kDisplaysTried = 40;

bool displayTaken(int number) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    return access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0;
}

}  // namespace

XServer::~XServer() {
    // Without this guard kill() would treat 0 or -1 as a group of processes instead of one child.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

bool XServer::start(int width, int height, std::string& error) {
    int display = kFirstDisplay;
    while (displayTaken(display)) {
        // Numbers 157 to 196 are tried; reaching 197 gives up.
        if (++display == kFirstDisplay + kDisplaysTried) {
            error = "no free X display number";
            return false;
        }
    }
    // Xvfb writes the display number to the -displayfd pipe once it
    // accepts connections.
    int fds[2];
    if (pipe(fds) != 0) {
        error = "no pipe";
        return false;
    }
    std::vector<std::string> args = {"Xvfb",       ":" + std::to_string(display),
                                     "-displayfd", std::to_string(fds[1]),
                                     "-screen",    "0",          std::to_string(width) + "x" +
                                                                     std::to_string(height) + "x24",
                                     "-nolisten",  "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read() would see no end of file when Xvfb
    // exits early.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        pid_ = -1;
        error = "Xvfb could not be started (is the xvfb package installed?)";
        return false;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // The timeout applies to each wait for a byte, not to the whole report.
    while (poll(&wait, 1, kStartTimeoutMs) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // Empty after a timeout or an early exit; pid_ stays set, so the destructor still reaps the
    // child.
    if (number.empty()) {
        error = "Xvfb did not report a display";
        return false;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

}  // namespace bench
