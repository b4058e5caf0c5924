#pragma once
// PhoneShowcase: the behaviour of the "PhoneShowcase" scene, a page of
// buttons that call every host façade and ads operation one by one, so the
// phone's side can be seen and tried without playing to the moment each
// one belongs to: `tinytown --device android --scene PhoneShowcase`. Each
// press writes what it asked for to the log; the spinner hides itself after
// two seconds.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace town {

class PhoneShowcase : public engine::Behaviour {
    ENGINE_COMPONENT(PhoneShowcase)
  public:
    static constexpr double kSpinnerSeconds = 2;

    void start() override;

  private:
    engine::Coroutine spinForAWhile();
};

}  // namespace town
