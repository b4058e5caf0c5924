/*
 * An abstract boundary between the game and the host's user centre, which lets ZunoUser forward
 * its calls without depending on the Java bridge. Two operations hand back their result through an
 * Action instead of a return value, and the event log takes an optional property in one of five
 * value types.
 */
#pragma once
// IZunoUserClient: what ZunoUser forwards to; ZunoUserClient on Android.

#include <functional>
#include <string>

namespace town {

class IZunoUserClient {
  public:
    using Action = std::function<void()>;
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~IZunoUserClient() = default;

    virtual void ShowUC() = 0;
    virtual void ShowPrivacy() = 0;
    virtual void ShowProtocol() = 0;
    // The callback may run long after this call returns, so whatever it captures must still be
    // alive then.
    virtual void ShowParentVerify(Action callback) = 0;
    virtual void ShowPrivacyAtFirst(Action onPrivacyAgreed) = 0;
    virtual bool IsLogined() = 0;
    virtual void ShowFirstParentSetting() = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& propertyName,
                          double value) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& propertyName,
                          float value) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& propertyName,
                          const std::string& value) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& propertyName,
                          int value) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& propertyName,
                          bool value) = 0;
};

}  // namespace town
