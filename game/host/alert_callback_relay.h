#pragma once
// AlertCallbackRelay: runs an alert's close callback, with the index of the
// pressed button, on the main thread. The host thread raises it with
// InvokeCallback(id, index); its next frame runs the callback filed under
// that id with that index, once (hand_over.h).

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "game/host/hand_over.h"

namespace town {

class AlertCallbackRelay : public engine::Behaviour {
    ENGINE_COMPONENT(AlertCallbackRelay)
  public:
    using Callback = std::function<void(int index)>;

    std::uint32_t remember(Callback callback) { return callbacks_.remember(std::move(callback)); }
    void InvokeCallback(std::uint32_t id, int index) { slot_->publish(id, index); }
    bool hasCallback() const { return slot_->raised(); }
    std::shared_ptr<HandOverSlot> slot() const { return slot_; }

    void update() override;

  private:
    std::shared_ptr<HandOverSlot> slot_ = std::make_shared<HandOverSlot>();
    CallbackTable<Callback> callbacks_;
};

}  // namespace town
