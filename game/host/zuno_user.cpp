/*
 * Forwards static calls to a client kept in the current engine context. Install() registers
 * DoInit(), which makes a single attempt to create that client on Android. Most operations then go
 * through clientFor(), which logs and yields null when there is no client, so callers need no
 * platform checks of their own.
 */
#include "game/host/zuno_user.h"

#include "engine/bridge/java_value.h"
#include "engine/core/context.h"
#include "engine/platform/app_info.h"
#include "engine/platform/startup_hooks.h"
#include "game/host/zuno_user_client.h"

namespace town {

namespace {

// One instance per engine context. The flag says that DoInit() has run, not that a client exists:
// off Android, or after a failed connection, inited is true and client is null.
struct ZunoUserState {
    bool inited = false;
    std::shared_ptr<IZunoUserClient> client;
};

ZunoUserState& state() { return engine::Context::current().single<ZunoUserState>(); }

// A context without AppInfo counts as not Android.
bool onAndroid(engine::Context& context) {
    const auto* info = context.findSingle<engine::AppInfo>();
    return info && info->platform() == engine::RuntimePlatform::Android;
}

// The client, or nullptr after a log line naming what was asked of it.
IZunoUserClient* clientFor(const char* operation) {
    if (IZunoUserClient* client = state().client.get()) return client;
    engine::Context::current().log().info(std::string("ZunoUser.") + operation +
                                          ": no host user centre, nothing done");
    return nullptr;
}

}  // namespace

void ZunoUser::Install(engine::Context& context) {
    context.single<engine::StartupHooks>().addAfterFirstSceneLoad(&ZunoUser::DoInit);
}

void ZunoUser::DoInit(engine::Context& context) {
    ZunoUserState& s = context.single<ZunoUserState>();
    if (s.inited) return;
    // Set before the platform check and the connection attempt, so a failed attempt is not
    // repeated by a later DoInit().
    s.inited = true;
    if (!onAndroid(context)) return;
    try {
        s.client = ZunoUserClient::create(context);
    } catch (const engine::JavaException& error) {
        context.log().error(std::string("ZunoUser: the host user centre cannot be reached: ") +
                            error.what());
    }
}

bool ZunoUser::inited() { return state().inited; }
IZunoUserClient* ZunoUser::client() { return state().client.get(); }

void ZunoUser::ShowUC() {
    if (auto* c = clientFor("ShowUC")) c->ShowUC();
}
void ZunoUser::ShowPrivacy() {
    if (auto* c = clientFor("ShowPrivacy")) c->ShowPrivacy();
}
void ZunoUser::ShowProtocol() {
    if (auto* c = clientFor("ShowProtocol")) c->ShowProtocol();
}
void ZunoUser::ShowParentVerify(Action callback) {
    if (auto* c = clientFor("ShowParentVerify")) c->ShowParentVerify(std::move(callback));
}
bool ZunoUser::IsLogined() {
    auto* c = clientFor("IsLogined");
    // The short circuit makes a missing client answer false.
    return c && c->IsLogined();
}
void ZunoUser::ShowFirstParentSetting() {
    if (auto* c = clientFor("ShowFirstParentSetting")) c->ShowFirstParentSetting();
}
void ZunoUser::ShowPrivacyAtFirst(Action callback) {
    // Reads the client directly, not through clientFor(), because a missing client is no dead end
    // here: start-up still has to continue through the callback. The emptiness check matters
    // because calling an empty std::function throws.
    if (auto* c = state().client.get()) {
        c->ShowPrivacyAtFirst(std::move(callback));
    } else if (callback) {
        callback();
    }
}
void ZunoUser::LogEvent(const std::string& evtName) {
    if (auto* c = clientFor("LogEvent")) c->LogEvent(evtName);
}
void ZunoUser::LogEvent(const std::string& e, const std::string& p, const std::string& value) {
    if (auto* c = clientFor("LogEvent")) c->LogEvent(e, p, value);
}
// Keeps string literals out of the bool overload: a pointer converts to bool by a standard
// conversion, which C++ prefers to building a std::string. A null pointer is logged as an empty
// string.
void ZunoUser::LogEvent(const std::string& e, const std::string& p, const char* value) {
    LogEvent(e, p, std::string(value ? value : ""));
}
void ZunoUser::LogEvent(const std::string& e, const std::string& p, int value) {
    if (auto* c = clientFor("LogEvent")) c->LogEvent(e, p, value);
}
void ZunoUser::LogEvent(const std::string& e, const std::string& p, float value) {
    if (auto* c = clientFor("LogEvent")) c->LogEvent(e, p, value);
}
void ZunoUser::LogEvent(const std::string& e, const std::string& p, double value) {
    if (auto* c = clientFor("LogEvent")) c->LogEvent(e, p, value);
}
void ZunoUser::LogEvent(const std::string& e, const std::string& p, bool value) {
    if (auto* c = clientFor("LogEvent")) c->LogEvent(e, p, value);
}

}  // namespace town
