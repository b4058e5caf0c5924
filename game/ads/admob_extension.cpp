/*
 * Builds one façade per engine context on first use and picks its client by platform: host calls
 * on Android, a local client elsewhere. Requests run from the façade through the client to the
 * host object; answers come back by name through invoke() and reach the façade's callback lists.
 * The façade owns its client, while the Android proxy holds only a weak reference back, so the two
 * form no ownership cycle.
 */
#include "game/ads/admob_extension.h"

#include "engine/bridge/java_value.h"
#include "engine/core/context.h"
#include "engine/platform/app_info.h"
#include "game/ads/admob_ext_client_android.h"
#include "game/host/host_names.h"

namespace town {

namespace {

// Holds the Android client's proxy alive for as long as the façade uses it.
class SharedClient : public IAdmobExtClient {
  public:
    // The façade keeps its client in a unique_ptr, but Init() needs shared_from_this() on the
    // proxy. This wrapper joins the two kinds of ownership: it holds a share and forwards each
    // call.
    explicit SharedClient(std::shared_ptr<AdmobExtClientAndroid> client)
        : client_(std::move(client)) {}
    void Init() override { client_->Init(); }
    void InitSplash(const std::string& adId) override { client_->InitSplash(adId); }
    void ShowSplash(float timeout) override { client_->ShowSplash(timeout); }
    void CacheOpenAd(const std::string& adId, int count) override {
        client_->CacheOpenAd(adId, count);
    }
    void ShowOpenAd() override { client_->ShowOpenAd(); }
    bool IsAppBackground() override { return client_->IsAppBackground(); }
    void AddTestDevice(const std::string& device) override { client_->AddTestDevice(device); }
    bool IsFromBackground() override { return client_->IsFromBackground(); }

  private:
    std::shared_ptr<AdmobExtClientAndroid> client_;
};

}  // namespace

namespace {

struct AdmobExtensionSlot {
    std::shared_ptr<AdmobExtension> instance;
};

}  // namespace

AdmobExtension& AdmobExtension::Instance() {
    engine::Context& context = engine::Context::current();
    AdmobExtensionSlot& slot = context.single<AdmobExtensionSlot>();
    if (!slot.instance) {
        // createClient() uses weak_from_this(), which is empty until a shared_ptr owns the object,
        // so it can't run in the constructor. The slot is filled last: if creating the client
        // throws, the next Instance() starts again.
        std::shared_ptr<AdmobExtension> made(new AdmobExtension());
        made->createClient(context);
        slot.instance = std::move(made);
    }
    return *slot.instance;
}

void AdmobExtension::createClient(engine::Context& context) {
    const auto* info = context.findSingle<engine::AppInfo>();
    // A missing AppInfo counts as not Android. The default client can keep a plain reference
    // because the façade owns it.
    if (!info || info->platform() != engine::RuntimePlatform::Android) {
        client = std::make_unique<AdmobExtClientDefault>(*this);
        return;
    }
    context.log().info("安卓");
    try {
        client = std::make_unique<SharedClient>(
            AdmobExtClientAndroid::create(context, weak_from_this()));
    } catch (const engine::JavaException&) {
        context.log().error("没有AdmobExtClientAndroid");
        // Rethrown so that Instance() never stores a façade without a client.
        throw;
    }
}

AdmobExtClientAndroid::AdmobExtClientAndroid(engine::Context& context,
                                             std::weak_ptr<AdmobExtension> extension)
    : engine::JavaProxy(host::kAdsClientInterface),
      context_(context),
      extension_(std::move(extension)) {}

std::shared_ptr<AdmobExtClientAndroid> AdmobExtClientAndroid::create(
    engine::Context& context, std::weak_ptr<AdmobExtension> extension) {
    return std::shared_ptr<AdmobExtClientAndroid>(new AdmobExtClientAndroid(context, extension));
}

void AdmobExtClientAndroid::Init() {
    engine::JavaInstance activity = engine::JavaClass(context_, host::kPlayerClass)
                                        .callStatic<engine::JavaInstance>("currentActivity");
    // Each Init() replaces the host object, and later calls go to the new one.
    client = engine::JavaClass(context_, host::kAdmobExtClass).construct();
    // shared_from_this() requires that a shared_ptr already owns this proxy, which create()
    // ensures.
    client.call("init", activity,
                std::static_pointer_cast<AdmobExtClientAndroid>(shared_from_this()));
}

void AdmobExtClientAndroid::InitSplash(const std::string& adId) { client.call("initSplash", adId); }
void AdmobExtClientAndroid::ShowSplash(float timeoutInSeconds) {
    client.call("showSplash", timeoutInSeconds);
}
void AdmobExtClientAndroid::CacheOpenAd(const std::string& adId, int count) {
    client.call("cacheOpenAds", adId, count);
}
void AdmobExtClientAndroid::ShowOpenAd() { client.call("showOpenAd"); }
bool AdmobExtClientAndroid::IsAppBackground() { return client.call<bool>("isAppBackground"); }
void AdmobExtClientAndroid::AddTestDevice(const std::string& device) {
    client.call("addTestDevice", device);
}
bool AdmobExtClientAndroid::IsFromBackground() { return client.call<bool>("isFromBackground"); }

// Dispatches on the host's method name, so these strings must match the host interface exactly.
// The locked pointer keeps the façade alive until its callback returns; an unknown name throws
// even when the façade has gone.
engine::JavaValue AdmobExtClientAndroid::invoke(const std::string& method,
                                                const engine::JavaArgs& args) {
    // A callback that comes after the façade has gone is dropped.
    std::shared_ptr<AdmobExtension> extension = extension_.lock();
    if (method == "OnSplashComplete") {
        if (extension) extension->OnSplashComplete();
    } else if (method == "OnSplashFailed") {
        if (extension) extension->OnSplashFailed(args.get<std::string>(0));
    } else if (method == "OnOpenAdLoaded") {
        if (extension) extension->OnOpenAdLoaded();
    } else if (method == "OnOpenAdFailed") {
        if (extension) extension->OnOpenAdFailed(args.get<std::string>(0));
    } else if (method == "OnOpenAdShowed") {
        if (extension) extension->OnOpenAdShowed();
    } else if (method == "OnOpenAdComplete") {
        if (extension) extension->OnOpenAdComplete();
    } else {
        throw noSuchMethod(method);
    }
    return {};
}

// Runs the completion receivers inside the ShowSplash() call, on the caller's thread, so they must
// be registered before it.
void AdmobExtClientDefault::ShowSplash(float) { extension_.OnSplashComplete(); }

}  // namespace town
