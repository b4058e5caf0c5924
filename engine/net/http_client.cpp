/*
 * Carries each GET as a Job through three containers: start() queues it in incoming_, the worker
 * moves it to running_ with addJob(), and finishJob() puts it in finished_ for
 * deliverCompletions(). The mutex guards incoming_, finished_ and stopping_, where the two threads
 * meet, while running_ and the easy handles are used by the worker alone. A failed transfer takes
 * the same way out with an error in its response, so its callback runs too.
 */
#include "engine/net/http_client.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <span>
#include <system_error>
#include <utility>

#include "engine/render/image_codec.h"

namespace engine {

// One container owns a job at a time, so its fields need no lock of their own. It lives on the
// heap because libcurl keeps pointers to it and to errorBuffer, which must stay valid while the
// unique_ptr moves between containers.
struct HttpClient::Job {
    std::shared_ptr<HttpTransfer> transfer;  // handed back to the main thread only
    HttpTransfer::Callback callback;
    HttpBody body = HttpBody::Text;
    std::filesystem::path target;
    std::filesystem::path temporary;
    // Open only for File bodies; when null, onBody() collects the data in bytes.
    std::FILE* file = nullptr;
    std::string bytes;  // Text and Picture bodies
    std::size_t received = 0;
    std::size_t cap = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;
};

namespace {

void initialiseCurlOnce() {
    // The global setup is shared by the process, so several clients must not run it twice or at
    // the same time.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A file body is complete on disk before it takes the target's name.
bool closeDurably(std::FILE* file) {
    bool good = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    // fclose stands first in the condition so the file is closed even when the flush or sync
    // failed.
    return std::fclose(file) == 0 && good;
}

}  // namespace

WaitAwaiter HttpTransfer::wait() {
    // The condition captures this, so the caller must keep the transfer alive while the coroutine
    // waits.
    return waitUntil([this] { return done_; });
}

HttpClient::HttpClient(NetSettings settings) : settings_(std::move(settings)) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    // Started last, because the worker uses multi_ at once.
    worker_ = std::thread([this] { runWorker(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Cuts short a poll that could otherwise hold up the join for a second. The multi handle may
    // be freed only after the join, as the worker uses it until it exits.
    curl_multi_wakeup(multi_);
    worker_.join();
    curl_multi_cleanup(multi_);
}

std::shared_ptr<HttpTransfer> HttpClient::getText(const std::string& url,
                                                  HttpTransfer::Callback done) {
    return start(url, HttpBody::Text, {}, std::move(done));
}

std::shared_ptr<HttpTransfer> HttpClient::getFile(const std::string& url,
                                                  const std::filesystem::path& target,
                                                  HttpTransfer::Callback done) {
    return start(url, HttpBody::File, target, std::move(done));
}

std::shared_ptr<HttpTransfer> HttpClient::getPicture(const std::string& url,
                                                     HttpTransfer::Callback done) {
    return start(url, HttpBody::Picture, {}, std::move(done));
}

std::shared_ptr<HttpTransfer> HttpClient::start(std::string url, HttpBody body,
                                                std::filesystem::path target,
                                                HttpTransfer::Callback done) {
    auto job = std::make_unique<Job>();
    job->transfer = std::make_shared<HttpTransfer>();
    job->callback = std::move(done);
    job->body = body;
    job->target = std::move(target);
    job->cap = settings_.maxBodyBytes;
    job->response.url = std::move(url);
    // Copied before the job moves into the queue, after which the worker may own it.
    auto transfer = job->transfer;
    ++pending_;
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_);
    return transfer;
}

std::size_t HttpClient::onBody(char* data, std::size_t size, std::size_t count, void* opaque) {
    Job& job = *static_cast<Job*>(opaque);
    const std::size_t length = size * count;
    // Checked before storing, and the cap itself is allowed: with a cap of 1000 and 900 received,
    // a chunk of 100 passes and one of 101 stops the transfer.
    if (job.received + length > job.cap) {
        job.tooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    job.received += length;
    if (job.file) {
        if (std::fwrite(data, 1, length, job.file) != length) {
            job.writeFailed = true;
            return 0;
        }
    } else {
        job.bytes.append(data, length);
    }
    return length;
}

void HttpClient::addJob(CURLM* multi, std::unique_ptr<Job> job) {
    if (job->body == HttpBody::File) {
        job->temporary = job->target;
        // The counter keeps two downloads to the same target apart, as in "a.png.part0" and
        // "a.png.part1". Staying in the target's directory lets the later rename work within one
        // file system.
        job->temporary += ".part" + std::to_string(nextTempId_++);
        job->file = std::fopen(job->temporary.c_str(), "wb");
        if (!job->file) {
            // This job never reaches libcurl or running_; it goes straight to finished_ so that
            // its callback still hears of the failure.
            job->response.transportError = true;
            job->response.error = "cannot write " + job->temporary.string();
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(job));
            return;
        }
    }
    CURL* easy = curl_easy_init();
    job->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, job->response.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, job.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings_.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeout.count()));
    // Refuses a body whose announced length is over the cap; onBody() catches those that announce
    // none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->cap));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings_.caFile) curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile->c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "TinyTown");
    curl_multi_add_handle(multi, easy);
    running_.push_back(std::move(job));
}

void HttpClient::finishJob(CURLM* multi, CURL* easy, CURLcode code) {
    void* opaque = nullptr;
    // The job pointer and the status must be read before the handle is cleaned up below.
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &opaque);
    std::unique_ptr<Job> job;
    for (auto it = running_.begin(); it != running_.end(); ++it) {
        if (it->get() == opaque) {
            job = std::move(*it);
            running_.erase(it);
            break;
        }
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &job->response.status);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    job->easy = nullptr;

    HttpResponse& response = job->response;
    response.curlCode = code;
    if (code != CURLE_OK) {
        response.transportError = true;
        response.unreachable = code == CURLE_COULDNT_RESOLVE_HOST ||
                               code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT;
        // Both an oversized body and a failed write stop the transfer from onBody() with the same
        // libcurl code, so the job's flags tell them apart.
        if (job->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            response.error = "body larger than " + std::to_string(job->cap) + " bytes";
        else if (job->writeFailed)
            response.error = "cannot write " + job->temporary.string();
        else
            response.error = job->errorBuffer[0] ? job->errorBuffer : curl_easy_strerror(code);
    } else if (response.status < 200 || response.status > 299) {
        // libcurl counts a 404 as a successful transfer here, so the status is judged separately
        // and transportError is not set.
        response.error = "HTTP status " + std::to_string(response.status);
    }
    if (job->file) {
        // Closed whatever the outcome, before the file is either renamed or removed.
        const bool closed = closeDurably(job->file);
        job->file = nullptr;
        std::error_code ignored;
        if (response.ok() && !closed) response.error = "cannot write " + job->temporary.string();
        if (response.ok()) {
            std::error_code renamed;
            // Replaces an existing target in one step, so a reader finds the old file or the whole
            // new one.
            std::filesystem::rename(job->temporary, job->target, renamed);
            if (renamed) response.error = "cannot rename onto " + job->target.string();
            else response.file = job->target;
        }
        if (!response.ok()) std::filesystem::remove(job->temporary, ignored);
    }
    if (job->body == HttpBody::Text) response.text = std::move(job->bytes);
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(job));
}

void HttpClient::runWorker() {
    for (;;) {
        std::vector<std::unique_ptr<Job>> arrived;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Swapping keeps the lock short, so start() does not wait on network work.
            arrived.swap(incoming_);
        }
        for (auto& job : arrived) addJob(multi_, std::move(job));
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE)
                finishJob(multi_, message->easy_handle, message->data.result);
        }
        // Sleeps until there is socket activity, a timeout is due or a second has passed. A wakeup
        // sent before the poll begins still ends it, so a job queued just after the swap is not
        // delayed.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Stopping: transfers still running end here without a completion.
    for (auto& job : running_) {
        // Each handle leaves the multi handle before it is freed, and a partial file is removed
        // with it.
        curl_multi_remove_handle(multi_, job->easy);
        curl_easy_cleanup(job->easy);
        if (job->file) {
            std::fclose(job->file);
            std::error_code ignored;
            std::filesystem::remove(job->temporary, ignored);
        }
    }
    running_.clear();
}

std::size_t HttpClient::deliverCompletions() {
    std::deque<std::unique_ptr<Job>> ready;
    {
        std::lock_guard lock(mutex_);
        // Callbacks run without the lock, so they may start new GETs. Jobs that finish meanwhile
        // wait for the next call.
        ready.swap(finished_);
    }
    for (auto& job : ready) {
        HttpResponse& response = job->response;
        // Decoding happens here on the main thread, so a large picture costs frame time.
        // Undecodable bytes become an error even after a 2xx status.
        if (job->body == HttpBody::Picture && response.ok()) {
            auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(job->bytes.data()),
                                   job->bytes.size());
            if (auto bitmap = decodeImage(bytes))
                response.picture = std::make_shared<Bitmap>(std::move(*bitmap));
            else
                response.error = "not a picture";
        }
        HttpTransfer& transfer = *job->transfer;
        // The result is stored, done_ set and pending_ lowered before the callback, which
        // therefore sees its own transfer as delivered.
        transfer.response_ = std::move(response);
        transfer.done_ = true;
        --pending_;
        if (job->callback) job->callback(transfer.response_);
    }
    return ready.size();
}

}  // namespace engine
