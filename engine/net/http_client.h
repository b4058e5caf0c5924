#pragma once
// HTTP(S) GETs on libcurl's multi interface, run by one worker thread.
//
// The main thread asks for a GET (as text, into a file, or as a picture)
// and gets an HttpTransfer back at once. The worker runs every transfer at
// the same time; a finished one waits in a queue until the main thread calls
// deliverCompletions() (net::install does so at the start of every frame), so
// callbacks and waiting coroutines always run on the main thread inside the
// frame loop. A coroutine waits with `co_await transfer->wait();`.
//
// Every transfer verifies the server's certificate and host name (against
// the CA file of the settings when one is given), is limited to http and
// https (redirects included), ends after the connect and total timeouts, and
// stops with an error once its body passes the size cap. A body bound for a
// file is written to a temporary file beside the target and renamed onto it
// only after the whole body arrived with a 2xx status; otherwise the
// temporary file is removed and the target is left as it was.
//
// Destroying the client stops the worker; transfers still running end
// without calling back.

#include <curl/curl.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/net/http_response.h"
#include "engine/net/net_settings.h"

namespace engine {

class HttpTransfer {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Set on the main thread when the completion is delivered.
    bool done() const { return done_; }
    const HttpResponse& response() const { return response_; }
    // `co_await transfer->wait();` resumes in the coroutine step after delivery.
    WaitAwaiter wait();

  private:
    friend class HttpClient;
    HttpResponse response_;
    Callback callback_;
    bool done_ = false;
};

class HttpClient {
  public:
    explicit HttpClient(NetSettings settings);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const NetSettings& settings() const { return settings_; }

    std::shared_ptr<HttpTransfer> getText(const std::string& url, HttpTransfer::Callback done = {});
    std::shared_ptr<HttpTransfer> getFile(const std::string& url, const std::filesystem::path& target,
                                          HttpTransfer::Callback done = {});
    std::shared_ptr<HttpTransfer> getPicture(const std::string& url,
                                             HttpTransfer::Callback done = {});

    // Main thread: hands every finished transfer to its callback, in the
    // order they finished. Returns how many were delivered.
    std::size_t deliverCompletions();
    // Transfers asked for and not yet delivered.
    std::size_t pending() const { return pending_; }

  private:
    struct Job;
    std::shared_ptr<HttpTransfer> start(std::string url, HttpBody body,
                                        std::filesystem::path target, HttpTransfer::Callback done);
    void runWorker();
    void addJob(CURLM* multi, std::unique_ptr<Job> job);
    void finishJob(CURLM* multi, CURL* easy, CURLcode code);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* job);

    NetSettings settings_;
    std::size_t pending_ = 0;  // main thread only

    std::mutex mutex_;
    std::vector<std::unique_ptr<Job>> incoming_;  // asked for, not yet on the worker
    std::deque<std::unique_ptr<Job>> finished_;   // waiting for deliverCompletions
    bool stopping_ = false;
    CURLM* multi_ = nullptr;  // owned by the worker; wakeup is thread-safe
    std::vector<std::unique_ptr<Job>> running_;  // worker only
    std::uint64_t nextTempId_ = 0;
    std::thread worker_;
};

}  // namespace engine
