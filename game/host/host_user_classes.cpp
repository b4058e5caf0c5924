// The player, utilities and user-centre classes of the simulated Android host.

#include <filesystem>
#include <fstream>

#include "engine/bridge/java_bridge.h"
#include "engine/core/context.h"
#include "engine/platform/app_info.h"
#include "engine/platform/url_opener.h"
#include "game/host/android_host.h"
#include "game/host/android_host_classes.h"
#include "game/host/host_names.h"
#include "game/host/host_screen.h"
#include "game/host/zuno_utils.h"

namespace town {

namespace {

using engine::JavaArgs;
using engine::JavaValue;

// Has no methods of its own: UtilsClass checks only that some activity was set.
class Activity : public engine::JavaObject {
  public:
    Activity() : engine::JavaObject("android.app.Activity") {}
};

class PlayerClass : public engine::JavaObject {
  public:
    PlayerClass() : engine::JavaObject(host::kPlayerClass) {
        defineMethod("currentActivity", 0,
                     [this](const JavaArgs&) { return JavaValue(activity_); });
    }

  private:
    // Made once with the class, so every currentActivity call returns the same object.
    engine::JavaObjectPtr activity_ = std::make_shared<Activity>();
};

// Calls `method` on `proxy` from the host's UI thread, as the host's callbacks come.
void callBack(AndroidHost& host, engine::JavaProxyPtr proxy, std::string method,
              std::vector<JavaValue> args = {}) {
    // Posted, not called directly, so a button's handler returns without waiting for the client.
    // The task holds the proxy until the call is made.
    host.uiThread().post(
        [proxy = std::move(proxy), method = std::move(method), args = std::move(args)] {
            proxy->invoke(method, JavaArgs(method, args));
        });
}

// The methods sit on the class object itself, so the activity set once serves all later calls.
// Alerts, toasts and the loading spinner refuse to work before setActivity.
class UtilsClass : public engine::JavaObject {
  public:
    UtilsClass(engine::Context& context, AndroidHost& host)
        : engine::JavaObject(host::kZunoUtilsClass) {
        defineMethod("setActivity", 1, [this](const JavaArgs& a) {
            activity_ = a.get<engine::JavaObjectPtr>(0);
            return JavaValue();
        });
        defineMethod("showAlert", 4, [this, &context, &host](const JavaArgs& a) {
            requireActivity(a);
            engine::JavaProxyPtr listener = a.get<engine::JavaProxyPtr>(0);
            // The alert's buttons keep the listener until the alert goes. OnClosed receives the
            // button's position, 0 for the first in the array.
            HostScreen::of(context).showAlert(
                a.get<std::string>(1), a.get<std::string>(2), a.get<engine::JavaStringArray>(3),
                [&host, listener](int index) {
                    callBack(host, listener, "OnClosed", {JavaValue(index)});
                });
            return JavaValue();
        });
        defineMethod("showToast", 2, [this, &context](const JavaArgs& a) {
            requireActivity(a);
            HostScreen::of(context).showToast(a.get<std::string>(0), a.get<bool>(1));
            return JavaValue();
        });
        defineMethod("showLoading", 0, [this, &context](const JavaArgs& a) {
            requireActivity(a);
            HostScreen::of(context).showSpinner();
            return JavaValue();
        });
        defineMethod("hideLoading", 0, [this, &context](const JavaArgs& a) {
            requireActivity(a);
            HostScreen::of(context).hideSpinner();
            return JavaValue();
        });
        defineMethod("gotoHuaweiMarket", 1, [&context](const JavaArgs& a) {
            // Needs no activity, unlike the methods above. Without a UrlOpener in the context the
            // call does nothing and still returns normally.
            if (auto* opener = context.findSingle<engine::UrlOpener>())
                opener->open(a.get<std::string>(0));
            return JavaValue();
        });
    }

  private:
    // Puts the called method in front of the message, as in "showToast: setActivity was not
    // called", so the log tells which call came too early.
    void requireActivity(const JavaArgs& a) const {
        if (!activity_)
            throw engine::JavaException(engine::JavaException::Kind::HostError,
                                        a.method() + ": setActivity was not called");
    }
    engine::JavaObjectPtr activity_;
};

// Covers consent, the host's pages, the parent check and the sign-in state. Consent lives in a
// file and so outlasts a run; the sign-in flag is kept in the host's AppState.
class AppManager : public engine::JavaObject {
  public:
    AppManager(engine::Context& context, AndroidHost& host)
        : engine::JavaObject(host::kAppManagerClass), context_(context), host_(host) {
        defineMethod("changeActivity", 2, [this](const JavaArgs& a) {
            a.get<engine::JavaObjectPtr>(0);
            client_ = a.get<engine::JavaProxyPtr>(1);
            // Asked on every changeActivity until the consent file exists.
            if (!consented()) askConsent();
            return JavaValue();
        });
        // Registers one method without arguments per page. The inner lambda copies `which`,
        // because this helper is gone once the constructor ends.
        auto page = [this](const char* name, HostScreen::Page which) {
            defineMethod(name, 0, [this, which](const JavaArgs&) {
                showPage(which);
                return JavaValue();
            });
        };
        page("showUC", HostScreen::Page::UserCentre);
        page("showPrivacy", HostScreen::Page::Privacy);
        page("showProtocol", HostScreen::Page::Agreement);
        page("showFirstSetting", HostScreen::Page::FirstSetting);
        defineMethod("needParentVerify", 1, [this](const JavaArgs& a) {
            engine::JavaProxyPtr client = a.get<engine::JavaProxyPtr>(0);
            // The answer goes to the proxy passed in this call, not to `client_`. A wrong answer
            // or a cancel sends nothing, so the client must not count on a reply.
            HostScreen::of(context_).showParentCheck(
                [this, client] { callBack(host_, client, "onParentVerified"); });
            return JavaValue();
        });
        defineMethod("needLogin", 0, [this](const JavaArgs&) {
            // The inverse of the flag that the user centre's button flips; the acquire load pairs
            // with the release store in showPage().
            return JavaValue(!host_.appState().signedIn.load(std::memory_order_acquire));
        });
    }

  private:
    std::filesystem::path consentFile() const {
        return host_.settings().dataFolder / AndroidHost::kConsentFile;
    }
    bool consented() const {
        // With an error code, `exists` does not throw: a path that cannot be examined counts as
        // not agreed. The file's content is never read.
        std::error_code ignored;
        return std::filesystem::exists(consentFile(), ignored);
    }

    void askConsent() {
        const auto* info = context_.findSingle<engine::AppInfo>();
        // Without an AppInfo the texts fall back to English.
        const bool zh = info && ZunoUtils::isChinese(info->systemLanguageName());
        HostScreen::of(context_).showAlert(
            zh ? "隐私政策和用户协议" : "Privacy policy and user agreement",
            zh ? "请阅读并同意隐私政策和用户协议后开始使用。我们不收集孩子的个人信息。"
               : "Please read and agree to the privacy policy and the user agreement to start. We "
                 "collect "
                 "no personal information about your child.",
            {zh ? "不同意" : "Decline", zh ? "同意" : "Agree"}, [this, zh](int index) {
                // Follows the order of the labels above: 0 declines, 1 agrees. Reordering the
                // labels means changing this test.
                if (index == 1) {
                    recordConsent();
                    return;
                }
                HostScreen::of(context_).showToast(
                    zh ? "需要您的同意才能继续使用" : "Your consent is needed to go on", false);
                // Declining leads back to the same question until it is agreed to. The old alert
                // is already destroyed when this runs, and the toast shown just before is raised
                // over the new alert.
                askConsent();
            });
    }

    void recordConsent() {
        const std::filesystem::path file = consentFile();
        // Written on the UI thread with a copy of the path, so consented() stays false until this
        // task has run. A failure to open the file throws there and not in the button's handler.
        host_.uiThread().post([file] {
            std::ofstream out(file, std::ios::trunc);
            out << "agreed\n";
            if (!out) throw std::runtime_error("cannot record the consent in " + file.string());
        });
    }

    void showPage(HostScreen::Page which) {
        AndroidHost::AppState& state = host_.appState();
        // Both callbacks go along with every page, though only the user centre uses them. They
        // refer to the host's own state, so a page shows changes made elsewhere when it next reads
        // it.
        HostScreen::of(context_).showPage(
            which, [&state] { return state.signedIn.load(std::memory_order_acquire); },
            [&state] { state.signedIn.store(!state.signedIn.load(), std::memory_order_release); });
    }

    engine::Context& context_;
    AndroidHost& host_;
    std::weak_ptr<engine::JavaProxy> client_;  // the game owns its proxy
};

class AppManagerClass : public engine::JavaObject {
  public:
    AppManagerClass(engine::Context& context, AndroidHost& host)
        : engine::JavaObject(host::kAppManagerClass) {
        defineMethod("getInstance", 0, [this, &context, &host](const JavaArgs&) {
            // The manager is built on the first getInstance and shared from then on, so its client
            // is not lost between calls.
            if (!instance_) instance_ = std::make_shared<AppManager>(context, host);
            return JavaValue(instance_);
        });
    }

  private:
    engine::JavaObjectPtr instance_;
};

}  // namespace

void defineHostPlayer(engine::JavaBridge& bridge) {
    bridge.defineClass(host::kPlayerClass, std::make_shared<PlayerClass>());
}

void defineHostUtils(engine::JavaBridge& bridge, engine::Context& context, AndroidHost& host) {
    bridge.defineClass(host::kZunoUtilsClass, std::make_shared<UtilsClass>(context, host));
}

// Defining the class shows nothing yet: the consent question waits for changeActivity on the
// manager.
void defineHostAppManager(engine::JavaBridge& bridge, engine::Context& context, AndroidHost& host) {
    bridge.defineClass(host::kAppManagerClass, std::make_shared<AppManagerClass>(context, host));
}

}  // namespace town
