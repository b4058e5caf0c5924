/*
 * Records a requested link, checks it against a fixed list of schemes, and then passes it to an
 * injected launcher or starts xdg-open with it. open() drives this: isAllowed() decides first,
 * then the mode, then whether a launcher is set. Process ids of started openers collect in
 * children_ until reapFinishedOpeners() drops the finished ones, before the next spawn and at
 * destruction.
 */
#include "engine/platform/url_opener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/ascii_case.h"
#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxUrlLength = 8192;
constexpr std::string_view kWebSchemes[] = {"http", "https"};
constexpr std::string_view kStoreSchemes[] = {"market", "itms-apps", "itms-appss"};

bool isSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

template <std::size_t N>
bool listed(const std::string_view (&schemes)[N], std::string_view scheme) {
    return std::find(std::begin(schemes), std::end(schemes), scheme) != std::end(schemes);
}

}  // namespace

// The null launcher leaves launcher_ empty, which open() takes as the sign to use xdg-open.
UrlOpener::UrlOpener(Log& log, Mode mode) : UrlOpener(log, mode, nullptr) {}

UrlOpener::UrlOpener(Log& log, Mode mode, Launcher launcher)
    : log_(log), mode_(mode), launcher_(std::move(launcher)) {}

UrlOpener::~UrlOpener() { reapFinishedOpeners(); }

bool UrlOpener::isAllowed(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    for (char c : url) {
        // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed and
        // would be refused as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    const std::string_view schemePart = url.substr(0, colon);
    if (!std::all_of(schemePart.begin(), schemePart.end(), isSchemeChar)) return false;
    const std::string scheme = toAsciiLower(schemePart);
    const std::string_view rest = url.substr(colon + 1);
    if (listed(kWebSchemes, scheme)) {
        // "//" and a host: "https:" alone or "https:///path" opens nothing useful.
        if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
        const char first = rest[2];
        return first != '/' && first != '?' && first != '#';
    }
    if (listed(kStoreSchemes, scheme)) return !rest.empty();
    return false;
}

bool UrlOpener::open(std::string_view url) {
    std::string text(url);
    requested_.push_back(text);
    if (!isAllowed(text)) {
        log_.warning("URL refused (only http, https and store links open): " + text);
        return false;
    }
    if (mode_ == Mode::RecordOnly) {
        log_.info("URL recorded (headless run, nothing opened): " + text);
        return true;
    }
    const bool started = launcher_ ? launcher_(text) : spawnSystemOpener(text);
    if (!started) log_.error("URL opener could not be started for: " + text);
    return started;
}

bool UrlOpener::spawnSystemOpener(const std::string& url) {
    reapFinishedOpeners();
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    // The opener starts with no blocked signals: the frame loop blocks the
    // quit signals for itself, and a child would inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // The mask set above is ignored unless this flag is set.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // The error number is the return value, not errno. Success means that the process started, not
    // that the link opened.
    const int error = posix_spawnp(&pid, program, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        log_.error(std::string("xdg-open: ") + std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::reapFinishedOpeners() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        const pid_t result = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 for an opener still running, so its id stays for the next call. ECHILD
        // means there is no such child left to wait for, so that id goes too.
        return result == pid || (result < 0 && errno == ECHILD);
    });
}

}  // namespace engine
