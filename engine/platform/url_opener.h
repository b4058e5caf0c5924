#pragma once
// Opens web and store links with the system's URL opener. URLs come from
// downloaded documents and build settings, so each one is checked first:
// only http and https (with a host) and the store schemes (market:,
// itms-apps:, itms-appss:) pass, with no spaces or control characters. A
// URL that passes is handed to `xdg-open` as one argument of an argument
// vector (posix_spawnp, never a shell); a refused one gets a log line. In
// headless runs nothing is launched: URLs are only recorded. Every URL asked
// for, refused or not, is kept for the automation dump.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

class UrlOpener {
  public:
    enum class Mode { Launch, RecordOnly };
    // Starts the system opener for a checked URL; false when it could not start.
    using Launcher = std::function<bool(const std::string& url)>;

    UrlOpener(Log& log, Mode mode);
    UrlOpener(Log& log, Mode mode, Launcher launcher);
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    static bool isAllowed(std::string_view url);

    // True when the URL passed the check (and, when launching, the opener started).
    bool open(std::string_view url);
    // Every URL asked for since the start, in order.
    const std::vector<std::string>& requested() const { return requested_; }
    Mode mode() const { return mode_; }

  private:
    bool spawnSystemOpener(const std::string& url);
    void reapFinishedOpeners();

    Log& log_;
    Mode mode_;
    Launcher launcher_;
    std::vector<std::string> requested_;
    std::vector<int> children_;  // process ids of openers not yet reaped
};

}  // namespace engine
