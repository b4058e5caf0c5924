// The HTTP client against a real local HTTPS server: bodies as text, file
// and picture, completions only on the main thread, the certificate check,
// timeouts, the size cap, and file targets that stay untouched unless a
// whole body arrived.

#include "engine/net/http_client.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/net/install.h"
#include "engine/net/query_url.h"
#include "engine/render/image_codec.h"
#include "tests/support/scratch_folder.h"
#include "tools/promoserver/promo_server.h"

namespace engine::testing {
namespace {

using namespace std::chrono_literals;

// Runs HttpClient against a PromoServer that serves files from a scratch folder over HTTPS. SetUp
// writes the content and starts the server, and trusting() builds settings that accept its
// certificate. A test starts transfers, pumps deliverCompletions() through await() until they are
// done, and then reads the response. Faults are set on the server by path prefix and stay until
// cleared, so tests that run several cases have to manage them. The coroutine test leaves the
// pumping to the frame loop instead.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Creates the parent folders first, because ofstream does not. The stream is a temporary, so it is
// flushed and closed before the function returns and a reader sees the whole content.
void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Encodes a 3 by 2 picture of four bytes per pixel, 24 bytes in all. It is both the served icon
// and the expected download, so the encoder has to give the same bytes on each call.
std::string smallPng() {
    Bitmap bitmap;
    bitmap.width = 3;
    bitmap.height = 2;
    bitmap.pixels.assign(3 * 2 * 4, 200);
    auto bytes = encodePng(bitmap);
    return std::string(bytes.begin(), bytes.end());
}

// Leftover temporary files of a file target.
int partFilesIn(const std::filesystem::path& folder) {
    int count = 0;
    // Looks at this folder only, not at subfolders. The iterator throws if the folder does not
    // exist, so callers create it first.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".part") != std::string::npos) ++count;
    return count;
}

class HttpClientTest : public ::testing::Test {
  protected:
    // Declared first because content is initialised from it, and because members are destroyed in
    // reverse order: the server goes before the folder it serves.
    ScratchFolder scratch;
    std::filesystem::path content = scratch.path() / "content";
    std::unique_ptr<promo::PromoServer> server;

    void SetUp() override {
        // Requests ask for /cpv2/config without the extension and get this body.
        writeAll(content / "cpv2/config.json", R"({"status": "on"})");
        writeAll(content / "icons/a.png", smallPng());
        server = std::make_unique<promo::PromoServer>(content, scratch.path() / "certs");
    }

    // Settings under which requests to the local server succeed. The limits are small to keep the
    // failure cases quick: a stalled transfer ends after 3 seconds, and the cap of 1 << 20 is
    // 1,048,576 bytes, far above the served files and far below the 100 MB bodies.
    NetSettings trusting() {
        NetSettings settings;
        settings.webHost = server->url();
        settings.caFile = server->certificates().caFile;
        settings.connectTimeout = 2s;
        settings.totalTimeout = 3s;
        settings.maxBodyBytes = 1 << 20;
        return settings;
    }

    // Delivers on this (the main) thread until the transfer is done.
    static void await(HttpClient& client, const HttpTransfer& transfer) {
        // Well above the 3 second total timeout, so a transfer that never completes fails the test
        // instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!transfer.done() && std::chrono::steady_clock::now() < deadline) {
            // A transfer only becomes done through delivery, so without this call the loop would
            // run until the deadline.
            client.deliverCompletions();
            std::this_thread::sleep_for(2ms);
        }
        // A fatal assertion returns from this helper only; the calling test carries on with its
        // next line.
        ASSERT_TRUE(transfer.done()) << transfer.response().url;
    }
};

TEST_F(HttpClientTest, TextBodyArrivesOnlyWhenTheMainThreadDelivers) {
    HttpClient client(trusting());
    std::thread::id calledOn;
    std::string body;
    auto transfer = client.getText(server->url() + "/cpv2/config?id=x", [&](const HttpResponse& r) {
        calledOn = std::this_thread::get_id();
        body = r.text;
    });
    // Finished on the worker, but nothing is handed over until delivery.
    for (int i = 0; i < 200 && server->requestCount("/cpv2/config") == 0; ++i)
        std::this_thread::sleep_for(5ms);
    // The request count shows that the server saw the request, not that the client has the reply.
    // The pause gives the worker time to finish, so that done() being false below says something
    // about delivery.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(transfer->done());
    // A transfer counts as pending until it is delivered, even when its body has already arrived.
    EXPECT_EQ(client.pending(), 1u);
    await(client, *transfer);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(transfer->response().ok()) << transfer->response().error;
    EXPECT_EQ(transfer->response().status, 200);
    EXPECT_EQ(body, R"({"status": "on"})");
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, FailuresTable) {
    // One row per way to fail. A status of -1 is not checked, like a curlCode of -1, and an empty
    // errorPart matches any error text because find("") returns 0.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string path;
        bool trusted;
        bool transportError;
        long status;
        int curlCode;  // -1: any
        std::string errorPart;
    };
    // An HTTP error such as 404 is a complete exchange, so curlCode is 0 and transportError false
    // although ok() is false. The untrusted certificate gives status 0 because the handshake fails
    // before there is any reply.
    const std::vector<Case> cases = {
        {"missing file: a status, not a transport error", [] {}, "/nothing", true, false, 404, 0,
         "HTTP status 404"},
        {"server error keeps its body", [this] { server->setFault("/cpv2", promo::Fault::Fail); },
         "/cpv2/config", true, false, 500, 0, "HTTP status 500"},
        {"untrusted certificate", [] {}, "/cpv2/config", false, true, 0,
         CURLE_PEER_FAILED_VERIFICATION, ""},
        {"stalled server ends at the total timeout",
         [this] { server->setFault("/cpv2", promo::Fault::Stall); }, "/cpv2/config", true, true, 0,
         CURLE_OPERATION_TIMEDOUT, ""},
        {"body cut short", [this] { server->setFault("/cpv2", promo::Fault::Truncate); },
         "/cpv2/config", true, true, -1, CURLE_PARTIAL_FILE, ""},
        {"100 MB body announced up front",
         [this] { server->setFault("/cpv2", promo::Fault::Huge); }, "/cpv2/config", true, true, -1,
         -1, "body larger than"},
        {"100 MB body without a length",
         [this] { server->setFault("/cpv2", promo::Fault::HugeChunked); }, "/cpv2/config", true,
         true, -1, CURLE_WRITE_ERROR, "body larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults outlive the case that set them, so they are cleared before the next one is
        // arranged.
        server->clearFaults();
        c.arrange();
        NetSettings settings = trusting();
        if (!c.trusted) {
            // Another authority than the one that signed the server.
            settings.caFile = promo::makeTestCertificates(scratch.path() / "other").caFile;
        }
        // The settings go in at construction, so a case with another certificate authority needs
        // its own client.
        HttpClient client(settings);
        auto transfer = client.getText(server->url() + c.path);
        await(client, *transfer);
        const HttpResponse& r = transfer->response();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.transportError, c.transportError) << r.error;
        // Separate from transportError: a timeout or a rejected certificate is a transport error,
        // yet the host did answer the connection.
        EXPECT_FALSE(r.unreachable) << "the server was reached";
        if (c.status >= 0) {
            EXPECT_EQ(r.status, c.status);
        }
        if (c.curlCode >= 0) {
            EXPECT_EQ(r.curlCode, c.curlCode) << r.error;
        }
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        if (c.status == 500) {
            EXPECT_NE(r.text.find("told to fail"), std::string::npos);
        }
    }
    server->clearFaults();
}

TEST_F(HttpClientTest, RefusedConnectionUnknownHostAndRefusedScheme) {
    HttpClient client(trusting());
    auto refused = client.getText("https://127.0.0.1:1/cpv2/config");
    // .invalid never resolves (RFC 6761), with or without a network.
    auto unknown = client.getText("https://no-such-host.invalid/cpv2/config");
    // Curl can read local files through this scheme, so the client has to refuse it. No host is
    // tried, which is why unreachable stays false.
    auto fileScheme = client.getText("file:///etc/passwd");
    await(client, *refused);
    await(client, *unknown);
    await(client, *fileScheme);
    EXPECT_EQ(refused->response().curlCode, CURLE_COULDNT_CONNECT);
    EXPECT_TRUE(refused->response().unreachable);
    EXPECT_EQ(unknown->response().curlCode, CURLE_COULDNT_RESOLVE_HOST);
    EXPECT_TRUE(unknown->response().unreachable);
    EXPECT_FALSE(fileScheme->response().unreachable);
    EXPECT_EQ(fileScheme->response().curlCode, CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_TRUE(fileScheme->response().text.empty());
}

TEST_F(HttpClientTest, FileTargetIsReplacedOnlyByAWholeBody) {
    HttpClient client(trusting());
    const auto folder = scratch.path() / "cache";
    std::filesystem::create_directories(folder);
    const auto target = folder / "icon";

    auto good = client.getFile(server->url() + "/icons/a.png", target);
    await(client, *good);
    ASSERT_TRUE(good->response().ok()) << good->response().error;
    EXPECT_EQ(good->response().file, target);
    EXPECT_EQ(readAll(target), smallPng());

    // Known old content, so that a target truncated or replaced by a failed download shows up in
    // the comparison.
    writeAll(target, "previous");
    // Fail is the subtle one: the 500 reply arrives whole, yet its error body must not replace the
    // file. The other two break off part way, by a short body or by the size cap.
    for (promo::Fault fault : {promo::Fault::Truncate, promo::Fault::Fail, promo::Fault::Huge}) {
        server->setFault("/icons", fault);
        auto bad = client.getFile(server->url() + "/icons/a.png", target);
        await(client, *bad);
        EXPECT_FALSE(bad->response().ok());
        EXPECT_EQ(readAll(target), "previous");
    }
    auto unwritable = client.getFile(server->url() + "/icons/a.png", folder / "no/such/dir/x");
    await(client, *unwritable);
    EXPECT_TRUE(unwritable->response().transportError);
    EXPECT_EQ(partFilesIn(folder), 0);
}

TEST_F(HttpClientTest, PictureBodiesAreDecoded) {
    HttpClient client(trusting());
    auto picture = client.getPicture(server->url() + "/icons/a.png");
    // The JSON arrives intact, so this failure comes from decoding alone. The picture pointer is
    // then null, and callers have to check ok() before using it.
    auto notPicture = client.getPicture(server->url() + "/cpv2/config");
    await(client, *picture);
    await(client, *notPicture);
    ASSERT_TRUE(picture->response().ok()) << picture->response().error;
    EXPECT_EQ(picture->response().picture->width, 3);
    EXPECT_EQ(picture->response().picture->height, 2);
    EXPECT_FALSE(notPicture->response().ok());
    EXPECT_EQ(notPicture->response().error, "not a picture");
    EXPECT_EQ(notPicture->response().picture, nullptr);
}

// A behaviour whose coroutine waits for a download inside the frame loop.
class Downloader : public Behaviour {
    ENGINE_COMPONENT(Downloader)
  public:
    std::string url;
    std::string got;
    // -1 means the coroutine has not resumed yet; the test loop runs frames until this changes.
    std::int64_t resumedFrame = -1;
    void start() override { startCoroutine(fetch()); }
    Coroutine fetch() {
        auto transfer = context().findSingle<HttpClient>()->getText(url);
        // The coroutine is suspended here while frames go on. The local transfer lives in the
        // coroutine's own frame, so the response can still be read after resuming.
        co_await transfer->wait();
        got = transfer->response().text;
        resumedFrame = context().clock().frameCount();
    }
};

TEST_F(HttpClientTest, CoroutinesAwaitTransfersInTheFrameLoop) {
    Context context;
    net::install(context, trusting());
    Object& object = Object::createRoot(context, "Downloader");
    Downloader& downloader = object.addComponent<Downloader>();
    downloader.url = server->url() + "/cpv2/config";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (downloader.resumedFrame < 0 && std::chrono::steady_clock::now() < deadline) {
        // No await() here: running frames has to be enough to deliver the completion and resume
        // the coroutine.
        context.runFrame(1.0 / 60);
        // The 1/60 passed to runFrame is no real waiting, so the sleep gives the network time to
        // answer.
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(downloader.got, R"({"status": "on"})");
    EXPECT_GT(downloader.resumedFrame, 0);
}

TEST_F(HttpClientTest, ClosingWithTransfersRunningCallsNothingBack) {
    server->setFault("/cpv2", promo::Fault::Stall);
    const auto folder = scratch.path() / "cache";
    std::filesystem::create_directories(folder);
    bool called = false;
    const auto before = std::chrono::steady_clock::now();
    {
        // Lives only in this block, while the flag and the folder that the transfers refer to are
        // declared outside and outlast it.
        HttpClient client(trusting());
        client.getText(server->url() + "/cpv2/config", [&](const HttpResponse&) { called = true; });
        client.getFile(server->url() + "/cpv2/config", folder / "x",
                       [&](const HttpResponse&) { called = true; });
        // Gives both transfers time to get under way, so that the client is destroyed with work
        // running.
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(called);
    // Below the 3 second total timeout, so the destructor has to abort the stalled transfers and
    // cannot simply wait for them.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_EQ(partFilesIn(folder), 0);
    server->clearFaults();
}

// A space becomes %20, not a plus sign, and & and = inside a value become %26 and %3D so that they
// cannot start another parameter. A URL that already has a query is continued with & instead of a
// second question mark.
TEST(QueryUrlTest, KeysAndValuesAreEncoded) {
    EXPECT_EQ(urlWithQuery("https://h/cpv2/config", {{"id", "com.a b"}, {"r", "0.5&x=1"}}),
              "https://h/cpv2/config?id=com.a%20b&r=0.5%26x%3D1");
    EXPECT_EQ(urlWithQuery("https://h/p?a=1", {{"b", "2"}}), "https://h/p?a=1&b=2");
}

}  // namespace
}  // namespace engine::testing
