#pragma once
// XJPJ: the review trigger. At its start it asks for a store review the
// first time the player enters a game after a start ("RoomIndex" 1, moved
// on to 2) and at the third start of the app ("PlayGame" 3, moved on to 4),
// so each request happens at most once.
// Each request starts InAppReview's timed routine Review_IEnu on its single
// instance.

#include "engine/core/component.h"

namespace town::CPNS {

class XJPJ : public engine::Behaviour {
    ENGINE_COMPONENT(XJPJ)
  public:
    void start() override;

  private:
    void requestReview();
};

}  // namespace town::CPNS
