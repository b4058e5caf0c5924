#pragma once
// A promotion server for tests and demos: HTTPS on 127.0.0.1 with a
// certificate made when it starts, serving the files of one folder. A
// request path names a file below the folder, with ".json" added when the
// path itself is not a file ("/cpv2/config" → cpv2/config.json,
// "/appinfo/getPlexaInfo/" → appinfo/getPlexaInfo.json, "/icons/a.png" →
// icons/a.png). Query strings are ignored; paths with ".." are refused.
// "${HOST}" in a JSON body is replaced by the server's own address, so a
// document can name icons on the server whatever port it got.
//
// Each path prefix can be told to misbehave: answer 500, stall until the
// server stops, hold the answer until released, cut the body short, send
// a body of 100 MB (with or without a length up front), or send the body
// slowly (512 bytes every 10 ms). A path can also be
// given a body of its own. The server counts the requests per path and the
// most answers it was working on at once.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tools/promoserver/test_certificates.h"

namespace httplib {
class SSLServer;
}

namespace promo {

enum class Fault { None, Fail, Stall, Hold, Truncate, Huge, HugeChunked, Slow };

class PromoServer {
  public:
    static constexpr std::size_t kHugeBytes = 100u << 20;

    // Makes the certificates in certFolder; throws std::runtime_error when
    // they cannot be made or no port can be bound.
    PromoServer(std::filesystem::path contentFolder, const std::filesystem::path& certFolder,
                int port = 0);
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // "https://127.0.0.1:PORT"
    std::string url() const;
    int port() const { return port_; }
    const TestCertificates& certificates() const { return certs_; }

    void setFault(const std::string& pathPrefix, Fault fault);
    void clearFaults();
    void setBody(const std::string& path, std::string body);
    void clearBodies();
    // Held answers: let one (the oldest waiting) or all go.
    void releaseOne();
    void releaseAll();

    int requestCount(const std::string& path) const;
    int totalRequests() const;
    int inFlight() const { return inFlight_; }
    int peakInFlight() const { return peak_; }
    int waitingHeld() const;

  private:
    Fault faultFor(const std::string& path) const;
    bool waitForRelease();

    std::filesystem::path folder_;
    TestCertificates certs_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> counts_;
    int releases_ = 0;
    int held_ = 0;
    bool stopping_ = false;
    std::atomic<int> inFlight_{0};
    std::atomic<int> peak_{0};
};

}  // namespace promo
