#pragma once
// ZunoUserClient: ZunoUser's client on Android. It is a proxy of the host
// interface "com.vornlabs.qmod.IRemoteClient" and issues host calls on the
// host's user centre (VornAppManager) and event log (VornAnalyticsManager).
// create() connects it, in this order: the relay object "zunouserdelegate"
// (kept across scene loads), the current activity, the user centre's
// instance and "changeActivity"(activity, this client), the event log's
// instance and "start"(). A host class or method that is missing ends
// create() with the JavaException.
//
// The host answers a parent check with "onParentVerified"() on one of its
// threads; the client then raises its relay with the callback of the last
// ShowParentVerify (hand_over.h), which runs on the next frame.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/bridge/java_bridge.h"
#include "engine/core/handle.h"
#include "game/host/i_zuno_user_client.h"
#include "game/host/user_callback_relay.h"

namespace engine {
class Context;
}

namespace town {

class ZunoUserClient : public engine::JavaProxy, public IZunoUserClient {
  public:
    static std::shared_ptr<ZunoUserClient> create(engine::Context& context);

    engine::JavaInstance vornAppManager;
    engine::JavaInstance vornAnalytics;
    engine::Handle<UserCallbackRelay> delegateObj;
    Action parentVerifyRequestCallback;  // main thread

    void ShowUC() override;
    void ShowPrivacy() override;
    void ShowProtocol() override;
    void ShowParentVerify(Action callback) override;
    void ShowPrivacyAtFirst(Action onPrivacyAgreed) override;
    bool IsLogined() override;
    void ShowFirstParentSetting() override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const std::string& propertyName,
                  double value) override;
    void LogEvent(const std::string& eventName, const std::string& propertyName,
                  float value) override;
    void LogEvent(const std::string& eventName, const std::string& propertyName,
                  const std::string& value) override;
    void LogEvent(const std::string& eventName, const std::string& propertyName,
                  int value) override;
    void LogEvent(const std::string& eventName, const std::string& propertyName,
                  bool value) override;

    // Host threads.
    engine::JavaValue invoke(const std::string& method, const engine::JavaArgs& args) override;

  private:
    ZunoUserClient();
    void connect(engine::Context& context);
    std::shared_ptr<ZunoUserClient> self() {
        return std::static_pointer_cast<ZunoUserClient>(shared_from_this());
    }

    std::shared_ptr<HandOverSlot> relaySlot_;
    std::atomic<std::uint32_t> parentVerifyId_{0};
};

}  // namespace town
