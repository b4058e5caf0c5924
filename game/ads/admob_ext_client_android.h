#pragma once
// AdmobExtClientAndroid: AdmobExtension's client on Android, a proxy of the
// host interface "com.zunoland.plexa.admobext.AdmobExt$IAdsClient". Init()
// reads the current activity, creates the host object
// "com.zunoland.plexa.admobext.AdmobExt" and calls "init"(activity, this
// proxy); the other operations are host calls on that object. The host's
// callbacks, on its threads, go straight to the façade's methods of the
// same name.

#include <memory>

#include "engine/bridge/java_bridge.h"
#include "game/ads/i_admob_ext_client.h"

namespace engine {
class Context;
}

namespace town {

class AdmobExtension;

class AdmobExtClientAndroid : public engine::JavaProxy, public IAdmobExtClient {
  public:
    static std::shared_ptr<AdmobExtClientAndroid> create(engine::Context& context,
                                                         std::weak_ptr<AdmobExtension> extension);

    engine::JavaInstance client;

    void Init() override;
    void InitSplash(const std::string& adId) override;
    void ShowSplash(float timeoutInSeconds) override;
    void CacheOpenAd(const std::string& adId, int count) override;
    void ShowOpenAd() override;
    bool IsAppBackground() override;
    void AddTestDevice(const std::string& device) override;
    bool IsFromBackground() override;

    engine::JavaValue invoke(const std::string& method, const engine::JavaArgs& args) override;

  private:
    AdmobExtClientAndroid(engine::Context& context, std::weak_ptr<AdmobExtension> extension);

    engine::Context& context_;
    std::weak_ptr<AdmobExtension> extension_;
};

// The client where there is no host: every operation does nothing, except
// ShowSplash, which completes the splash at once, and the two background
// questions, which answer true.
class AdmobExtClientDefault : public IAdmobExtClient {
  public:
    explicit AdmobExtClientDefault(AdmobExtension& extension) : extension_(extension) {}

    void Init() override {}
    void InitSplash(const std::string&) override {}
    void ShowSplash(float timeoutInSeconds) override;
    void CacheOpenAd(const std::string&, int) override {}
    void ShowOpenAd() override {}
    bool IsAppBackground() override { return true; }
    void AddTestDevice(const std::string&) override {}
    bool IsFromBackground() override { return true; }

  private:
    AdmobExtension& extension_;
};

}  // namespace town
