#pragma once
// ZunoUser: the user centre of the host, its privacy and agreement pages,
// its parent check, the privacy-consent step at first start and the host's
// event log, as one static façade over an IZunoUserClient.
//
// DoInit is a start-up hook (after the first scene's objects exist, before
// any start) that runs once per process. On Android it creates the
// ZunoUserClient; on every other platform there is no host and no client.
// Without a client (not Android, or a host class missing, which is logged)
// every operation writes a log line and does nothing, except
// ShowPrivacyAtFirst, which always runs its callback at once, and
// IsLogined, which answers false. ShowParentVerify in particular never runs
// its callback without the host's check.
//
// The state (inited, client) lives in the engine context.

#include <functional>
#include <memory>
#include <string>

#include "game/host/i_zuno_user_client.h"

namespace engine {
class Context;
}

namespace town {

class ZunoUser {
  public:
    using Action = std::function<void()>;

    // Registers DoInit as the start-up hook.
    static void Install(engine::Context& context);
    static void DoInit(engine::Context& context);

    static bool inited();
    static IZunoUserClient* client();

    static void ShowUC();
    static void ShowPrivacy();
    static void ShowProtocol();
    static void ShowParentVerify(Action callback);
    static bool IsLogined();
    static void ShowFirstParentSetting();
    static void ShowPrivacyAtFirst(Action callback);
    static void LogEvent(const std::string& evtName);
    static void LogEvent(const std::string& evtName, const std::string& propertyName,
                         const std::string& value);
    static void LogEvent(const std::string& evtName, const std::string& propertyName,
                         const char* value);
    static void LogEvent(const std::string& evtName, const std::string& propertyName, int value);
    static void LogEvent(const std::string& evtName, const std::string& propertyName, float value);
    static void LogEvent(const std::string& evtName, const std::string& propertyName, double value);
    static void LogEvent(const std::string& evtName, const std::string& propertyName, bool value);
};

}  // namespace town
