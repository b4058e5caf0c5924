#pragma once
// AlertCloseListener: the one listener of every host alert, a proxy of the
// host interface "com.zunoland.plexa.android.ZunoAlert$OnCloseListener".
// create() puts its relay on a scene object "AlertCloseListener" kept across
// scene loads. The callback of the alert shown last is the one that runs:
// the host calls OnClosed(index) on its own thread, which raises the relay
// with that callback and index (hand_over.h); the relay runs it next frame.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/bridge/java_object.h"
#include "engine/core/handle.h"
#include "game/host/alert_callback_relay.h"

namespace engine {
class Context;
}

namespace town {

class IAlertCloseListener {
  public:
    virtual ~IAlertCloseListener() = default;
    virtual void OnClosed(int index) = 0;
};

class AlertCloseListener : public engine::JavaProxy, public IAlertCloseListener {
  public:
    using Callback = std::function<void(int index)>;

    static std::shared_ptr<AlertCloseListener> create(engine::Context& context);

    Callback OnClosedCallback;  // main thread
    engine::Handle<AlertCallbackRelay> callbackRelay;

    // Main thread: the callback of the alert about to be shown.
    void setOnClosedCallback(Callback callback);
    // Host threads.
    void OnClosed(int index) override;
    engine::JavaValue invoke(const std::string& method, const engine::JavaArgs& args) override;

  private:
    AlertCloseListener();

    std::shared_ptr<HandOverSlot> relaySlot_;
    std::atomic<std::uint32_t> callbackId_{0};
};

}  // namespace town
