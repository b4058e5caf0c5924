/*
 * Turns the host's OnClosed call into a number the main thread can act on. setOnClosedCallback
 * files the callback with the relay and keeps its id; OnClosed publishes that id with the button
 * index. The host thread touches only the atomic id and the shared slot, never the callback or the
 * relay.
 */
#include "game/host/alert_close_listener.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/host/host_names.h"

namespace town {

AlertCloseListener::AlertCloseListener() : engine::JavaProxy(host::kAlertListenerInterface) {}

std::shared_ptr<AlertCloseListener> AlertCloseListener::create(engine::Context& context) {
    std::shared_ptr<AlertCloseListener> listener(new AlertCloseListener());
    engine::Object& object = engine::Object::createRoot(context, "AlertCloseListener");
    object.keepAcrossSceneLoads();
    AlertCallbackRelay& relay = object.addComponent<AlertCallbackRelay>();
    listener->callbackRelay = engine::Handle<AlertCallbackRelay>(&relay);
    // Shared ownership keeps the slot valid for host threads even after the relay is destroyed.
    listener->relaySlot_ = relay.slot();
    return listener;
}

void AlertCloseListener::setOnClosedCallback(Callback callback) {
    OnClosedCallback = callback;
    AlertCallbackRelay* relay = callbackRelay.get();
    // Filed ids start at 1; 0 means no relay, and OnClosed then publishes nothing.
    const std::uint32_t id = relay ? relay->remember(std::move(callback)) : 0;
    callbackId_.store(id, std::memory_order_release);
}

void AlertCloseListener::OnClosed(int index) {
    const std::uint32_t id = callbackId_.load(std::memory_order_acquire);
    if (id != 0) relaySlot_->publish(id, index);
}

engine::JavaValue AlertCloseListener::invoke(const std::string& method,
                                             const engine::JavaArgs& args) {
    if (method != "OnClosed") throw noSuchMethod(method);
    OnClosed(args.get<std::int32_t>(0));
    return {};
}

}  // namespace town
