#pragma once
// ZunoUtils: native alerts, toasts, the busy spinner, the rate and update
// prompts and store links, as one static façade over an IZunoUtilsClient.
//
// The client is made on first use: a ZunoUtilsClient on Android, none
// elsewhere. A host class missing on Android is logged once and leaves no
// client. Without a client every host operation writes a log line and does
// nothing: no alert shows, so no alert callback runs. Store links need no
// host and open through the system's URL opener everywhere.
//
// The rate and update prompts pick their texts by the system language
// (Chinese when its name, lower-cased, contains "chinese") and show the
// buttons [later, yes]; only index 1 acts.

#include <functional>
#include <string>
#include <vector>

#include "game/host/alert_data.h"
#include "game/host/i_zuno_utils_client.h"

namespace engine {
class Context;
}

namespace town {

class ZunoUtils {
  public:
    using Action = std::function<void()>;
    using AlertCallback = std::function<void(int index)>;

    static const AlertData rateUsZh;
    static const AlertData rateUsEn;
    static const AlertData newVersionZh;
    static const AlertData newVersionEn;

    static IZunoUtilsClient* client();

    static void ShowLoading();
    static void HideLoading();
    static void ShowAlert(const std::string& title, const std::string& message,
                          const std::vector<std::string>& btns, AlertCallback callback);
    static void ShowToast(const std::string& message, bool isLong);
    static void GotoHuaweiMarket(const std::string& url);
    static void OpenInStore(const std::string& link);
    static void ShowRateAlert(Action onClose);
    static void ShowUpdateHint();
    static void Jump2Rate();
    static void Jump2Update();

    // Whether a system language name selects the Chinese texts.
    static bool isChinese(const std::string& languageName);
};

}  // namespace town
