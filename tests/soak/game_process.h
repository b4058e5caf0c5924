#pragma once
// The game binary as a child process driven line by line through
// --script-stdin: each command line is written to its standard input and
// its answer ("ok LINE" or "failed MESSAGE") read from its standard output.
// Its standard error (sanitizer reports included) goes to a file.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace soak {

class GameProcess {
  public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts `arguments[0]` with the rest as its arguments, in `workFolder`,
    // with `environment` (NAME=VALUE) added to this process's own. Once a
    // run has ended, the next can start.
    bool start(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment,
               const std::filesystem::path& workFolder, const std::filesystem::path& errorFile,
               std::string& error);

    // Sends one script line and waits up to `timeoutMs` for its answer. True
    // for "ok"; otherwise `answer` holds what came back ("failed ...", or
    // why nothing did).
    bool send(const std::string& line, std::string& answer, int timeoutMs);

    // Resident memory now and at its peak (VmRSS, VmHWM), in KiB; 0 when unknown.
    long residentKb() const;
    long peakResidentKb() const;

    // Ends the script (closes its input) and waits up to `timeoutMs` for the
    // run to end; killed after that. The exit status, or 128 + the signal.
    int finish(int timeoutMs);
    // The same wait, leaving the input open.
    int waitForExit(int timeoutMs);

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }

  private:
    bool readLine(std::string& line, int timeoutMs);
    long statusField(const char* name) const;

    pid_t pid_ = -1;
    int input_ = -1;   // the child's standard input
    int output_ = -1;  // the child's standard output
    std::string buffer_;
    int nextLine_ = 1;
};

}  // namespace soak
