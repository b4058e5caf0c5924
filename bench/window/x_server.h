#pragma once
// An X server of the benchmark's own: Xvfb on the first free display from
// :157 on (far from the :0 and :99 that desktops and xvfb-run take, and
// skipping any display whose lock file exists), with DISPLAY set for this
// process and its children while it lives.

#include <sys/types.h>

#include <string>

namespace bench {

class XServer {
  public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb with one screen of width x height at 24 bits; false, with
    // the reason in `error`, when it does not come up.
    bool start(int width, int height, std::string& error);
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace bench
