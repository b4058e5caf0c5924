#pragma once
// The parent area with a real network: a local HTTPS promotion server
// serving a content folder of the test's own, the HTTP client trusting its
// certificate authority, and a URL opener that records instead of launching.
// The data folder can be handed to a later world, which is how a restart of
// the app looks to the icon cache.

#include <chrono>
#include <memory>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/net/install.h"
#include "engine/platform/app_info.h"
#include "engine/platform/url_opener.h"
#include "engine/render/image_codec.h"
#include "tests/game/parent/parent_world.h"
#include "tools/promoserver/promo_server.h"

namespace town::testing {

// A solid picture of the given size as PNG bytes.
inline std::string pngBytes(int width, int height, std::uint8_t shade = 180) {
    engine::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(static_cast<std::size_t>(width * height * 4), shade);
    auto bytes = engine::encodePng(bitmap);
    return std::string(bytes.begin(), bytes.end());
}

// Server content and certificates outlive the worlds of one test.
struct PromoSite {
    engine::testing::AssetFolder folder;
    std::unique_ptr<promo::PromoServer> server;
    PromoSite() { server = std::make_unique<promo::PromoServer>(folder.root() / "content", folder.root() / "certs"); }
    void write(const std::string& path, const std::string& bytes) { folder.write("content/" + path, bytes); }
    std::string url(const std::string& path = "") const {
        return (server ? server->url() : std::string("https://127.0.0.1:1")) + path;
    }
};

class PromoWorld : public ParentWorld {
  public:
    engine::UrlOpener* opener = nullptr;

    // `dataRoot`: the data folder of an earlier world (a restart); none: this world's own.
    explicit PromoWorld(PromoSite& site, const std::filesystem::path& dataRoot = {},
                        engine::SystemLanguage language = engine::SystemLanguage::English)
        : ParentWorld(language), site_(site) {
        if (!dataRoot.empty()) {
            context.setSingle(std::make_shared<engine::AppInfo>(
                engine::DeviceProfile::Desktop, language, "com.test.app", dataRoot));
        } else {
            context.setSingle(std::make_shared<engine::AppInfo>(
                engine::DeviceProfile::Desktop, language, "com.test.app", data.root()));
        }
        context.findSingle<engine::AppInfo>()->setScreenSize(1920, 1080);
        engine::NetSettings settings;
        settings.webHost = site.url();
        settings.promoHost = site.url();
        if (site.server) settings.caFile = site.server->certificates().caFile;
        settings.connectTimeout = std::chrono::seconds(2);
        settings.totalTimeout = std::chrono::seconds(3);
        settings.maxBodyBytes = 1 << 20;
        engine::net::install(context, settings);
        opener = &context.setSingle(std::make_shared<engine::UrlOpener>(
            context.log(), engine::UrlOpener::Mode::RecordOnly));
    }

    std::filesystem::path dataRoot() { return context.findSingle<engine::AppInfo>()->persistentDataPath(); }

    // Runs frames (with a little real time for the network) until `done`.
    bool runUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs frames for some real time (to show that something does not happen).
    void runFor(double seconds) {
        runUntil([] { return false; }, seconds);
    }
    bool logged(const std::string& part) const {
        for (const auto& line : const_cast<engine::Context&>(context).log().recent())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

  private:
    PromoSite& site_;
};

}  // namespace town::testing
