/*
 * Offers host dialogs and store links as static calls over a client that currentClient() creates
 * on first use and keeps in the engine context. Host operations go through clientFor(), which logs
 * when there is none, while store links fall back to the URL opener. The rate and update prompts
 * build on ShowAlert(): they choose texts by system language, and the yes button leads through
 * Jump2Rate() or Jump2Update() to OpenInStore().
 */
#include "game/host/zuno_utils.h"

#include <algorithm>
#include <memory>

#include "engine/bridge/java_value.h"
#include "engine/core/context.h"
#include "engine/platform/app_info.h"
#include "engine/platform/url_opener.h"
#include "game/host/build_settings.h"
#include "game/host/zuno_utils_client.h"

namespace town {

// The last two texts are the yes button and then the later button; showPrompt() reverses them for
// display.
const AlertData ZunoUtils::rateUsZh{
    "请给个好评吧", "有了大家的支持我们会更加努力的做出更多的精品游戏，动动小手给个好评吧，谢谢",
    "给好评", "稍后提醒"};
const AlertData ZunoUtils::rateUsEn{
    "Rate this game",
    "Rate this game please! We appreciate your comments as they means a lot to us!", "Rate it Now",
    "Remind Me Later"};
const AlertData ZunoUtils::newVersionZh{"新版本发布啦", "新功能，快去体验吧!", "去更新", "稍后"};
const AlertData ZunoUtils::newVersionEn{
    "New Version Available", "A new version is available.Please update now.", "Update", "Later"};

namespace {

// created records that the one attempt was made, so a null client beside it means there is no
// host, not that creation is still due.
struct ZunoUtilsState {
    bool created = false;
    std::unique_ptr<IZunoUtilsClient> client;
};

IZunoUtilsClient* currentClient() {
    engine::Context& context = engine::Context::current();
    ZunoUtilsState& state = context.single<ZunoUtilsState>();
    if (state.created) return state.client.get();
    // Set before anything can fail, so a missing host class is tried and logged once and later
    // calls return null straight away.
    state.created = true;
    const auto* info = context.findSingle<engine::AppInfo>();
    if (!info || info->platform() != engine::RuntimePlatform::Android) return nullptr;
    try {
        state.client = ZunoUtilsClient::create(context);
    } catch (const engine::JavaException& error) {
        context.log().error(std::string("ZunoUtils: the host utilities cannot be reached: ") +
                            error.what());
    }
    return state.client.get();
}

IZunoUtilsClient* clientFor(const char* operation) {
    if (IZunoUtilsClient* client = currentClient()) return client;
    engine::Context::current().log().info(std::string("ZunoUtils.") + operation +
                                          ": no host, nothing shown");
    return nullptr;
}

// Returns an empty name without AppInfo, which isChinese() rejects, so the English texts are used.
std::string languageName() {
    const auto* info = engine::Context::current().findSingle<engine::AppInfo>();
    return info ? info->systemLanguageName() : std::string();
}

// Without a URL opener in the context the link is dropped silently.
void openLink(const std::string& link) {
    if (auto* opener = engine::Context::current().findSingle<engine::UrlOpener>())
        opener->open(link);
}

std::string storePage() {
    return "market://details?id=" +
           BuildSettings::of(engine::Context::current()).androidApplicationId;
}

// Shows a two-button prompt as [btnNo, btnYes]; index 1 runs `onYes`.
void showPrompt(const AlertData& texts, ZunoUtils::Action onYes) {
    // For the English rate prompt the buttons are passed as "Remind Me Later" (index 0) and "Rate
    // it Now" (index 1). Changing this order means changing the index test below as well.
    ZunoUtils::ShowAlert(texts.title, texts.message, {texts.btnNo, texts.btnYes},
                         [onYes = std::move(onYes)](int index) {
                             if (index == 1 && onYes) onYes();
                         });
}

}  // namespace

bool ZunoUtils::isChinese(const std::string& name) {
    std::string lower = name;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes. "ChineseSimplified" becomes "chinesesimplified" and
    // matches.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("chinese") != std::string::npos;
}

IZunoUtilsClient* ZunoUtils::client() { return currentClient(); }

void ZunoUtils::ShowLoading() {
    if (auto* c = clientFor("ShowLoading")) c->ShowLoading();
}
void ZunoUtils::HideLoading() {
    if (auto* c = clientFor("HideLoading")) c->HideLoading();
}
void ZunoUtils::ShowAlert(const std::string& title, const std::string& message,
                          const std::vector<std::string>& btns, AlertCallback callback) {
    if (auto* c = clientFor("ShowAlert")) c->ShowAlert(title, message, btns, std::move(callback));
}
void ZunoUtils::ShowToast(const std::string& message, bool isLong) {
    if (auto* c = clientFor("ShowToast")) c->ShowToast(message, isLong);
}
void ZunoUtils::GotoHuaweiMarket(const std::string& url) {
    if (auto* c = clientFor("GotoHuaweiMarket")) c->GotoHuaweiMarket(url);
}
void ZunoUtils::OpenInStore(const std::string& link) {
    // Uses currentClient() instead of clientFor(), since a missing host is no failure here and
    // should not be logged as one.
    if (auto* c = currentClient()) {
        c->OpenStore(link);
    } else {
        openLink(link);
    }
}

void ZunoUtils::ShowRateAlert(Action onClose) {
    const AlertData& texts = isChinese(languageName()) ? rateUsZh : rateUsEn;
    // The callback runs on the yes button only, and before the store page opens.
    showPrompt(texts, [onClose = std::move(onClose)] {
        if (onClose) onClose();
        Jump2Rate();
    });
}

void ZunoUtils::ShowUpdateHint() {
    showPrompt(isChinese(languageName()) ? newVersionZh : newVersionEn, [] { Jump2Update(); });
}

void ZunoUtils::Jump2Rate() { OpenInStore(storePage() + "&showAllReviews=true"); }
void ZunoUtils::Jump2Update() { OpenInStore(storePage()); }

}  // namespace town
