#pragma once
// InAppReview: asks the platform's in-app review service to show its rating
// sheet. Found or created through SingletonBehaviour; Init() makes the
// review manager. Every Review() (or Review_IEnu() started on the instance)
// is its own routine: request a review flow, wait for it; on failure log the
// error code's name and stop; else launch the flow, wait for it, and log
// the launch's error code name or "InAppReview Success". The service
// decides by itself whether the sheet shows; nothing is retried. A run
// without a review service fails at once with StoreNotFound.

#include <optional>

#include "engine/core/coroutine.h"
#include "engine/services/review_service.h"
#include "game/host/singleton_behaviour.h"

namespace town {

class InAppReview : public SingletonBehaviour<InAppReview> {
    ENGINE_COMPONENT(InAppReview)
  public:
    std::optional<engine::ReviewManager> _reviewManager;

    void Init() override;
    void Review();
    engine::Coroutine Review_IEnu();
};

}  // namespace town
