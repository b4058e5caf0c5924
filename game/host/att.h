#pragma once
// ATT: the tracking-consent step of the start-up sequence. In this build the
// step is settled at once on every platform: OnReady runs its action before
// it returns.

#include <functional>

namespace town {

class ATT {
  public:
    static void OnReady(const std::function<void()>& completeAction) {
        if (completeAction) completeAction();
    }
};

}  // namespace town
