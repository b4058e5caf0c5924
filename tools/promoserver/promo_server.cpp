/*
 * Answers GET requests from a content folder or from bodies set by a test, and can spoil the
 * answers by path prefix. The constructor makes the certificates, installs one handler for all
 * paths, binds the port and starts the listening thread. Handlers share the fault, body and count
 * maps and the hold and stop state with the calling thread under mutex_, while the in-flight
 * numbers are atomics. Held and stalled handlers sleep on wake_, so the destructor has to wake
 * them before it joins the thread.
 */
#include "tools/promoserver/promo_server.h"

#include <httplib.h>

#include <chrono>
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace promo {

namespace {

// Folders and missing paths give nullopt without throwing. An empty file gives an empty string,
// which counts as found, so no ".json" name is tried after it.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An unlisted extension counts as JSON, and that also means ${HOST} is filled in: a .txt file is
// treated as a document, an .html file is not.
std::string contentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".html") return "text/html; charset=utf-8";
    return "application/json; charset=utf-8";
}

// Filler for the huge bodies: a JSON-looking run of spaces.
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

PromoServer::PromoServer(std::filesystem::path contentFolder,
                         const std::filesystem::path& certFolder, int port)
    : folder_(std::move(contentFolder)), certs_(makeTestCertificates(certFolder)) {
    server_ = std::make_unique<httplib::SSLServer>(certs_.certFile.c_str(), certs_.keyFile.c_str());
    if (!server_->is_valid()) throw std::runtime_error("promotion server: bad certificate");
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.path;
        const int now = ++inFlight_;
        // Raises peak_ to now unless another request has raised it further. A failed exchange
        // reloads peak, so with now 3 and a peak_ that has meanwhile become 4 the loop ends and
        // leaves 4.
        for (int peak = peak_; now > peak && !peak_.compare_exchange_weak(peak, now);) {
        }
        struct Leave {
            std::atomic<int>& count;
            ~Leave() { --count; }
        } leave{inFlight_};
        {
            // Counted before the fault is looked up, so failed and refused requests count too. The
            // lock must end with this block: faultFor takes mutex_ again, and std::mutex is not
            // recursive.
            std::lock_guard lock(mutex_);
            ++counts_[path];
        }
        const Fault fault = faultFor(path);
        if (fault == Fault::Stall) {
            // wait_for gives up mutex_ while it sleeps, so other requests go on. A release wakes
            // this handler but does not satisfy its predicate.
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::seconds(120), [this] { return stopping_; });
            response.status = 503;
            return;
        }
        if (fault == Fault::Hold && !waitForRelease()) {
            response.status = 503;
            return;
        }
        if (fault == Fault::Fail) {
            response.status = 500;
            response.set_content("{\"error\": \"told to fail\"}", "application/json");
            return;
        }
        if (fault == Fault::Huge || fault == Fault::HugeChunked) {
            // 100 MiB in 64 KiB pieces makes 1600 writes; the chunked form needs one more call, at
            // offset 104857600, to reach done().
            auto provide = [](std::size_t offset, httplib::DataSink& sink) {
                const std::string filler(kChunk, ' ');
                if (offset >= kHugeBytes) {
                    sink.done();
                    return true;
                }
                return sink.write(filler.data(), std::min(kChunk, kHugeBytes - offset));
            };
            if (fault == Fault::Huge) {
                response.set_content_provider(
                    kHugeBytes, "application/json",
                    [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        return provide(offset, sink);
                    });
            } else {
                // Shared, because httplib keeps the provider in a copyable std::function and runs
                // it after this handler has returned.
                auto sent = std::make_shared<std::size_t>(0);
                response.set_chunked_content_provider(
                    "application/json", [provide, sent](std::size_t, httplib::DataSink& sink) {
                        const std::size_t offset = *sent;
                        *sent += kChunk;
                        return provide(offset, sink);
                    });
            }
            return;
        }

        std::optional<std::string> body;
        std::filesystem::path file;
        {
            std::lock_guard lock(mutex_);
            if (auto it = bodies_.find(path); it != bodies_.end()) body = it->second;
        }
        if (!body) {
            // Dropping the leading slash matters: folder_ / "/icons/a.png" would discard folder_
            // and name a path from the root.
            std::filesystem::path relative = std::filesystem::path(path).relative_path();
            for (const auto& part : relative) {
                if (part == "..") {
                    response.status = 403;
                    return;
                }
            }
            std::string name = relative.string();
            while (!name.empty() && name.back() == '/') name.pop_back();
            file = folder_ / name;
            body = readFile(file);
            if (!body) {
                file += ".json";
                body = readFile(file);
            }
        }
        if (!body) {
            response.status = 404;
            return;
        }
        // file is still empty when the body came from setBody, so such bodies are sent as JSON and
        // get ${HOST} filled in.
        const std::string type = file.empty() ? "application/json" : contentType(file);
        if (type.rfind("application/json", 0) == 0) {
            // Documents name the server they come from as ${HOST}.
            const std::string host = url();
            for (auto at = body->find("${HOST}"); at != std::string::npos;
                 at = body->find("${HOST}", at + host.size()))
                body->replace(at, 7, host);
        }
        if (fault == Fault::Truncate) {
            // The full length is announced: of 101 bytes the first call writes 50, and the next,
            // at offset 50, returns false. A one-byte body fails at once, as its half is nothing.
            auto whole = std::make_shared<std::string>(std::move(*body));
            response.set_content_provider(
                whole->size(), type,
                [whole](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // Half the promised body, then the connection closes.
                    if (offset != 0 || whole->size() < 2) return false;
                    return sink.write(whole->data(), whole->size() / 2);
                });
            return;
        }
        if (fault == Fault::Slow) {
            auto whole = std::make_shared<std::string>(std::move(*body));
            response.set_content_provider(
                whole->size(), type,
                [whole](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    // The last piece is the remainder: 1200 bytes go out as 512, 512 and 176.
                    const std::size_t piece = std::min<std::size_t>(512, whole->size() - offset);
                    return sink.write(whole->data() + offset, piece);
                });
            return;
        }
        response.set_content(*body, type);
    });
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    // Settled before the thread starts, so handlers can read port_ through url() without a lock.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : port;
    if (port != 0 && !server_->bind_to_port("127.0.0.1", port)) port_ = -1;
    if (port_ <= 0) throw std::runtime_error("promotion server: cannot bind a port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PromoServer::~PromoServer() {
    {
        // Set under the lock, so that a handler about to fall asleep cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    server_->stop();
    thread_.join();
}

std::string PromoServer::url() const { return "https://127.0.0.1:" + std::to_string(port_); }

void PromoServer::setFault(const std::string& pathPrefix, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[pathPrefix] = fault;
}

void PromoServer::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void PromoServer::setBody(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    bodies_[path] = std::move(body);
}

void PromoServer::clearBodies() {
    std::lock_guard lock(mutex_);
    bodies_.clear();
}

// The longest matching prefix wins: with "/icons" slow and "/icons/a.png" failing, that one icon
// fails. An empty prefix matches all paths and so acts as the default.
Fault PromoServer::faultFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    Fault fault = Fault::None;
    std::size_t longest = 0;
    for (const auto& [prefix, value] : faults_) {
        if (path.rfind(prefix, 0) == 0 && prefix.size() >= longest) {
            fault = value;
            longest = prefix.size();
        }
    }
    return fault;
}

// releases_ counts permits, and one given while nobody waits is kept for the next held request.
// Stopping goes before permits and uses none up.
bool PromoServer::waitForRelease() {
    std::unique_lock lock(mutex_);
    ++held_;
    wake_.wait(lock, [this] { return stopping_ || releases_ > 0; });
    --held_;
    if (stopping_) return false;
    --releases_;
    return true;
}

void PromoServer::releaseOne() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    // Stalled handlers sleep on the same condition, so notify_one could wake one of those and
    // leave the held one asleep.
    wake_.notify_all();
}

void PromoServer::releaseAll() {
    {
        std::lock_guard lock(mutex_);
        // One permit for each handler waiting now. Faults of all kinds are dropped, not just
        // holds, so later requests are answered normally.
        releases_ += held_;
        faults_.clear();
    }
    wake_.notify_all();
}

int PromoServer::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int PromoServer::totalRequests() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, count] : counts_) total += count;
    return total;
}

int PromoServer::waitingHeld() const {
    std::lock_guard lock(mutex_);
    return held_;
}

}  // namespace promo
