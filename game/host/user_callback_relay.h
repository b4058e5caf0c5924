#pragma once
// UserCallbackRelay: runs the user centre's host callbacks ("onParentVerified")
// on the main thread. The host thread raises it with InvokeAction(id); its
// next frame runs the callback filed under that id (hand_over.h), once.

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "game/host/hand_over.h"

namespace town {

class UserCallbackRelay : public engine::Behaviour {
    ENGINE_COMPONENT(UserCallbackRelay)
  public:
    using Action = std::function<void()>;

    // Main thread: files a callback for the host to raise by its id.
    std::uint32_t remember(Action callback) { return callbacks_.remember(std::move(callback)); }
    // Any thread: the callback filed under `id` is to run.
    void InvokeAction(std::uint32_t id) { slot_->publish(id, 0); }
    bool needAction() const { return slot_->raised(); }
    // What a host thread may keep to raise the relay after it is gone.
    std::shared_ptr<HandOverSlot> slot() const { return slot_; }

    void update() override;

  private:
    std::shared_ptr<HandOverSlot> slot_ = std::make_shared<HandOverSlot>();
    CallbackTable<Action> callbacks_;
};

}  // namespace town
