// The ad extension of the simulated Android host: splash and app-open ads,
// answered on the host's ad thread after the ad latency, filled by the ad
// fill rate. The client proxy given to "init" hears:
//   showSplash(timeout)  OnSplashComplete after the latency and the ad's
//                        time on screen; OnSplashFailed(reason) without a
//                        splash unit, on no fill, or when the latency is
//                        longer than the timeout (after the timeout)
//   cacheOpenAds(id, n)  OnOpenAdLoaded or OnOpenAdFailed(reason) per ad
//   showOpenAd()         OnOpenAdShowed, then OnOpenAdComplete after the
//                        ad's time on screen; OnOpenAdFailed without a
//                        cached ad

#include <random>

#include "engine/bridge/java_bridge.h"
#include "game/host/android_host.h"
#include "game/host/android_host_classes.h"
#include "game/host/host_names.h"

namespace town {

namespace {

using engine::JavaArgs;
using engine::JavaValue;

// The part of an AdmobExt object that its host thread uses; shared with the
// tasks, touched on the ad thread only once init has handed it over.
struct AdExtState {
    std::weak_ptr<engine::JavaProxy> client;  // the game owns its proxy
    std::string splashUnit;
    int cachedOpenAds = 0;
    std::mt19937 random;
};

class AdmobExt : public engine::JavaObject {
  public:
    explicit AdmobExt(AndroidHost& host) : engine::JavaObject(host::kAdmobExtClass), host_(host) {
        state_->random.seed(host.settings().seed);
        defineMethod("init", 2, [this](const JavaArgs& a) {
            a.get<engine::JavaObjectPtr>(0);
            std::weak_ptr<engine::JavaProxy> client = a.get<engine::JavaProxyPtr>(1);
            onAdThread([client](AdExtState& s) { s.client = client; });
            return JavaValue();
        });
        defineMethod("initSplash", 1, [this](const JavaArgs& a) {
            onAdThread([unit = a.get<std::string>(0)](AdExtState& s) { s.splashUnit = unit; });
            return JavaValue();
        });
        defineMethod("showSplash", 1, [this](const JavaArgs& a) {
            showSplash(a.get<float>(0));
            return JavaValue();
        });
        defineMethod("cacheOpenAds", 2, [this](const JavaArgs& a) {
            cacheOpenAds(a.get<std::string>(0), a.get<std::int32_t>(1));
            return JavaValue();
        });
        defineMethod("showOpenAd", 0, [this](const JavaArgs&) {
            showOpenAd();
            return JavaValue();
        });
        defineMethod("isAppBackground", 0, [&host](const JavaArgs&) {
            return JavaValue(host.appState().background.load(std::memory_order_acquire));
        });
        defineMethod("isFromBackground", 0, [&host](const JavaArgs&) {
            return JavaValue(host.appState().fromBackground.load(std::memory_order_acquire));
        });
        defineMethod("addTestDevice", 1, [](const JavaArgs& a) {
            a.get<std::string>(0);
            return JavaValue();
        });
    }

  private:
    void onAdThread(std::function<void(AdExtState&)> task, double after = 0) {
        host_.adsThread().postAfter(after,
                                    [state = state_, task = std::move(task)] { task(*state); });
    }
    // Calls the client's `method` on the ad thread (nothing before init).
    static void tell(AdExtState& s, const std::string& method, std::vector<JavaValue> args = {}) {
        if (auto client = s.client.lock())
            client->invoke(method, JavaArgs(method, std::move(args)));
    }
    static bool filled(const AndroidHostSettings& settings, AdExtState& s) {
        return !settings.adFailure &&
               std::uniform_real_distribution<double>(0, 1)(s.random) < settings.adFillRate;
    }

    void showSplash(float timeout) {
        const double latency = host_.settings().adLatencySeconds;
        const double shown = host_.settings().openAdSeconds;
        if (latency > timeout) {
            onAdThread(
                [](AdExtState& s) {
                    tell(s, "OnSplashFailed", {JavaValue(std::string("timeout"))});
                },
                timeout);
            return;
        }
        onAdThread(
            [&host = host_, state = state_, shown](AdExtState& s) {
                if (s.splashUnit.empty())
                    return tell(s, "OnSplashFailed", {JavaValue(std::string("no splash unit"))});
                if (!filled(host.settings(), s))
                    return tell(s, "OnSplashFailed", {JavaValue(std::string("no fill"))});
                host.adsThread().postAfter(shown, [state] { tell(*state, "OnSplashComplete"); });
            },
            latency);
    }

    void cacheOpenAds(const std::string& unit, int count) {
        for (int i = 0; i < count; ++i) {
            onAdThread(
                [&host = host_, unit](AdExtState& s) {
                    if (unit.empty())
                        return tell(s, "OnOpenAdFailed", {JavaValue(std::string("no ad unit"))});
                    if (!filled(host.settings(), s))
                        return tell(s, "OnOpenAdFailed", {JavaValue(std::string("no fill"))});
                    ++s.cachedOpenAds;
                    tell(s, "OnOpenAdLoaded");
                },
                host_.settings().adLatencySeconds);
        }
    }

    void showOpenAd() {
        const double shown = host_.settings().openAdSeconds;
        onAdThread([&host = host_, state = state_, shown](AdExtState& s) {
            if (s.cachedOpenAds == 0)
                return tell(s, "OnOpenAdFailed", {JavaValue(std::string("no ad cached"))});
            --s.cachedOpenAds;
            tell(s, "OnOpenAdShowed");
            host.adsThread().postAfter(shown, [state] { tell(*state, "OnOpenAdComplete"); });
        });
    }

    AndroidHost& host_;
    std::shared_ptr<AdExtState> state_ = std::make_shared<AdExtState>();
};

}  // namespace

void defineHostAdmobExt(engine::JavaBridge& bridge, AndroidHost& host) {
    bridge.defineClass(host::kAdmobExtClass,
                       std::make_shared<engine::JavaObject>(host::kAdmobExtClass),
                       [&host](const JavaArgs&) { return std::make_shared<AdmobExt>(host); });
}

}  // namespace town
