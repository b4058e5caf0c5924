#pragma once
// ZunoUtilsClient: ZunoUtils's client on Android. Its host calls are static
// calls of "com.zunoland.plexa.android.ZunoUtils". create() makes the shared
// AlertCloseListener, reads the current activity and calls
// "setActivity"(activity); a missing host class or method ends it with the
// JavaException. OpenStore needs no host: the system's URL opener opens it.

#include <memory>

#include "engine/bridge/java_bridge.h"
#include "game/host/alert_close_listener.h"
#include "game/host/i_zuno_utils_client.h"

namespace engine {
class Context;
}

namespace town {

class ZunoUtilsClient : public IZunoUtilsClient {
  public:
    static std::unique_ptr<ZunoUtilsClient> create(engine::Context& context);

    engine::JavaInstance activity;
    engine::JavaClass client;
    std::shared_ptr<AlertCloseListener> alertCloseListener;

    void ShowLoading() override;
    void HideLoading() override;
    void ShowAlert(const std::string& title, const std::string& message,
                   const std::vector<std::string>& btns, AlertCallback callback) override;
    void ShowToast(const std::string& message, bool isLong) override;
    void GotoHuaweiMarket(const std::string& url) override;
    void OpenStore(const std::string& link) override;

  private:
    ZunoUtilsClient(engine::Context& context, std::shared_ptr<AlertCloseListener> listener);

    engine::Context& context_;
};

}  // namespace town
