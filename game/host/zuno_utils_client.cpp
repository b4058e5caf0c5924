/*
 * Sends the utility calls to static methods of one Java class. create() must finish first, because
 * it gives that class the current activity. Alerts are the only calls with an answer, which comes
 * back through a single listener shared by all of them.
 */
#include "game/host/zuno_utils_client.h"

#include "engine/core/context.h"
#include "engine/platform/url_opener.h"
#include "game/host/host_names.h"

namespace town {

// Looks up the Java class but leaves activity unset; create() fills it in. The context is held by
// reference and must outlive this client.
ZunoUtilsClient::ZunoUtilsClient(engine::Context& context,
                                 std::shared_ptr<AlertCloseListener> listener)
    : client(context, host::kZunoUtilsClass),
      alertCloseListener(std::move(listener)),
      context_(context) {}

std::unique_ptr<ZunoUtilsClient> ZunoUtilsClient::create(engine::Context& context) {
    auto listener = AlertCloseListener::create(context);
    std::unique_ptr<ZunoUtilsClient> utils(new ZunoUtilsClient(context, std::move(listener)));
    utils->activity = engine::JavaClass(context, host::kPlayerClass)
                          .callStatic<engine::JavaInstance>("currentActivity");
    utils->client.callStatic("setActivity", utils->activity);
    return utils;
}

void ZunoUtilsClient::ShowLoading() { client.callStatic("showLoading"); }
void ZunoUtilsClient::HideLoading() { client.callStatic("hideLoading"); }

void ZunoUtilsClient::ShowAlert(const std::string& title, const std::string& message,
                                const std::vector<std::string>& btns, AlertCallback callback) {
    // Set before the host call so that the callback is in place however soon the alert closes.
    alertCloseListener->setOnClosedCallback(std::move(callback));
    client.callStatic("showAlert", alertCloseListener, title, message,
                      engine::JavaStringArray(btns));
}

void ZunoUtilsClient::ShowToast(const std::string& message, bool isLong) {
    client.callStatic("showToast", message, isLong);
}

void ZunoUtilsClient::GotoHuaweiMarket(const std::string& url) {
    client.callStatic("gotoHuaweiMarket", url);
}

void ZunoUtilsClient::OpenStore(const std::string& link) {
    // Does nothing when the context has no URL opener.
    if (auto* opener = context_.findSingle<engine::UrlOpener>()) opener->open(link);
}

}  // namespace town
