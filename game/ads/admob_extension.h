#pragma once
// AdmobExtension: splash and app-open ads, which the mobile-ads service
// does not offer, through the host's own ad class. A process-wide façade
// (one per engine context) that forwards to its client and turns the host's
// answers into six callbacks.
//
// The client is an AdmobExtClientAndroid on Android and an
// AdmobExtClientDefault (no host) elsewhere. Creating the façade on Android
// logs "安卓"; the Android client makes no host call until Init(), which
// creates the host object, so every other operation follows Init().
//
// The host calls back on its own threads and the callbacks run there: a
// receiver that touches the scene must hand its work to the main thread.

#include <memory>
#include <string>

#include "game/ads/host_callback_list.h"
#include "game/ads/i_admob_ext_client.h"

namespace engine {
class Context;
}

namespace town {

class AdmobExtension : public std::enable_shared_from_this<AdmobExtension> {
  public:
    using Action = HostCallbackList<>;
    using ReasonAction = HostCallbackList<const std::string&>;

    static AdmobExtension& Instance();

    std::unique_ptr<IAdmobExtClient> client;
    Action SplashCompleteCallback;
    ReasonAction SplashFailedCallback;
    Action OpenAdLoadedCallback;
    ReasonAction OpenAdFailedCallback;
    Action OpenAdShowedCallback;
    Action OpenAdCompleteCallback;

    void Init() { client->Init(); }
    void InitSplash(const std::string& adId) { client->InitSplash(adId); }
    void ShowSplash(float timeoutInSeconds) { client->ShowSplash(timeoutInSeconds); }
    void CacheOpenAd(const std::string& adId, int count) { client->CacheOpenAd(adId, count); }
    void ShowOpenAd() { client->ShowOpenAd(); }
    void AddTestDevice(const std::string& device) { client->AddTestDevice(device); }
    bool IsFromBackground() { return client->IsFromBackground(); }
    bool IsInBackground() { return client->IsAppBackground(); }

    // The host's answers (any thread).
    void OnSplashComplete() { SplashCompleteCallback(); }
    void OnSplashFailed(const std::string& reason) { SplashFailedCallback(reason); }
    void OnOpenAdLoaded() { OpenAdLoadedCallback(); }
    void OnOpenAdFailed(const std::string& reason) { OpenAdFailedCallback(reason); }
    void OnOpenAdShowed() { OpenAdShowedCallback(); }
    void OnOpenAdComplete() { OpenAdCompleteCallback(); }

  private:
    AdmobExtension() = default;
    void createClient(engine::Context& context);
};

}  // namespace town
