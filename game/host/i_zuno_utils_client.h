/*
 * An abstract boundary for the host's spinner, alerts, toasts and store links, so that ZunoUtils
 * can forward to it without the Java bridge. An alert reports the chosen button through its
 * callback, not through a return value.
 */
#pragma once
// IZunoUtilsClient: what ZunoUtils forwards to; ZunoUtilsClient on Android.

#include <functional>
#include <string>
#include <vector>

namespace town {

class IZunoUtilsClient {
  public:
    using AlertCallback = std::function<void(int index)>;
    // Needed because ZunoUtils owns its client through a unique_ptr to this interface.
    virtual ~IZunoUtilsClient() = default;

    virtual void ShowLoading() = 0;
    virtual void HideLoading() = 0;
    virtual void ShowAlert(const std::string& title, const std::string& message,
                           const std::vector<std::string>& btns, AlertCallback callback) = 0;
    virtual void ShowToast(const std::string& message, bool isLong) = 0;
    virtual void GotoHuaweiMarket(const std::string& url) = 0;
    virtual void OpenStore(const std::string& link) = 0;
};

}  // namespace town
