/*
 * Connects the game to the host's user centre and event log through two Java instances fetched
 * once in connect(). Most operations are direct calls on one of them. The parent check is the
 * two-way case: ShowParentVerify() files the callback with the relay and stores its id, invoke()
 * publishes that id from a host thread, and the relay runs the callback on the main thread.
 */
#include "game/host/zuno_user_client.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/host/host_names.h"

namespace town {

ZunoUserClient::ZunoUserClient() : engine::JavaProxy(host::kRemoteClientInterface) {}

std::shared_ptr<ZunoUserClient> ZunoUserClient::create(engine::Context& context) {
    // The object must be owned by a shared_ptr before connect() runs, because connect() passes
    // self() to the host and shared_from_this() fails on an unowned object. The private
    // constructor rules out make_shared.
    std::shared_ptr<ZunoUserClient> client(new ZunoUserClient());
    client->connect(context);
    return client;
}

// The relay and its slot are set up before "changeActivity" hands this proxy to the host, since
// from then on invoke() can be called.
void ZunoUserClient::connect(engine::Context& context) {
    engine::Object& relayObject = engine::Object::createRoot(context, "zunouserdelegate");
    relayObject.keepAcrossSceneLoads();
    UserCallbackRelay& relay = relayObject.addComponent<UserCallbackRelay>();
    delegateObj = engine::Handle<UserCallbackRelay>(&relay);
    // Host threads use this shared slot and never touch the relay component, so publishing stays
    // valid even after the relay is destroyed.
    relaySlot_ = relay.slot();

    // The class and activity handles are only needed here and go with this scope.
    engine::JavaInstance activity = engine::JavaClass(context, host::kPlayerClass)
                                        .callStatic<engine::JavaInstance>("currentActivity");
    vornAppManager = engine::JavaClass(context, host::kAppManagerClass)
                         .callStatic<engine::JavaInstance>("getInstance");
    vornAppManager.call("changeActivity", activity, self());
    vornAnalytics = engine::JavaClass(context, host::kAnalyticsClass)
                        .callStatic<engine::JavaInstance>("getInstance");
    vornAnalytics.call("start");
}

void ZunoUserClient::ShowUC() { vornAppManager.call("showUC"); }
void ZunoUserClient::ShowPrivacy() { vornAppManager.call("showPrivacy"); }
void ZunoUserClient::ShowProtocol() { vornAppManager.call("showProtocol"); }
void ZunoUserClient::ShowFirstParentSetting() { vornAppManager.call("showFirstSetting"); }
bool ZunoUserClient::IsLogined() { return vornAppManager.call<bool>("needLogin"); }

void ZunoUserClient::ShowParentVerify(Action callback) {
    // Copied first, because the callback is moved into the relay's table just below.
    parentVerifyRequestCallback = callback;
    // The id must be stored before the host is called, as the answer may arrive at once on another
    // thread. The release store pairs with the acquire load in invoke(). A new request replaces
    // the id: after requests with ids 4 and 5, an answer publishes 5.
    if (UserCallbackRelay* relay = delegateObj.get())
        parentVerifyId_.store(relay->remember(std::move(callback)), std::memory_order_release);
    vornAppManager.call("needParentVerify", self());
}

// Makes no host call; the callback runs before this method returns.
void ZunoUserClient::ShowPrivacyAtFirst(Action onPrivacyAgreed) {
    if (onPrivacyAgreed) onPrivacyAgreed();
}

void ZunoUserClient::LogEvent(const std::string& eventName) {
    vornAnalytics.call("logEvent", eventName);
}
void ZunoUserClient::LogEvent(const std::string& e, const std::string& p, double value) {
    vornAnalytics.call("logEvent", e, p, value);
}
void ZunoUserClient::LogEvent(const std::string& e, const std::string& p, float value) {
    vornAnalytics.call("logEvent", e, p, value);
}
void ZunoUserClient::LogEvent(const std::string& e, const std::string& p,
                              const std::string& value) {
    vornAnalytics.call("logEvent", e, p, value);
}
void ZunoUserClient::LogEvent(const std::string& e, const std::string& p, int value) {
    vornAnalytics.call("logEvent", e, p, value);
}
void ZunoUserClient::LogEvent(const std::string& e, const std::string& p, bool value) {
    vornAnalytics.call("logEvent", e, p, value);
}

// Called by the host on its own threads, so it reads only the atomic id and the shared slot.
// Method names other than "onParentVerified" are rejected with an exception.
engine::JavaValue ZunoUserClient::invoke(const std::string& method, const engine::JavaArgs&) {
    if (method != "onParentVerified") throw noSuchMethod(method);
    const std::uint32_t id = parentVerifyId_.load(std::memory_order_acquire);
    // Zero means that no callback has been filed yet, so an early answer is ignored.
    if (id != 0 && relaySlot_) relaySlot_->publish(id, 0);
    return {};
}

}  // namespace town
