#pragma once
// The card a full-screen ad lays over the game: a dark screen that plainly
// says it is an advertisement, a countdown of real seconds (game speed
// plays no part), then a large close button. A rewarded ad's card also has
// a skip button from the start: skipping closes it without the reward.
// The card sits on its own overlay canvas "AdCard", kept across scene
// loads, and takes every press, so nothing beneath it reacts.

#include <memory>

#include "engine/core/component.h"

namespace engine {

class Button;
class Context;
class FullScreenAd;
class Text;

class AdCard : public Behaviour {
    ENGINE_COMPONENT(AdCard)
  public:
    static AdCard& open(Context& context, std::weak_ptr<FullScreenAd> ad, double countdownSeconds);

    double remainingSeconds() const { return remaining_; }
    void update() override;

  private:
    void build();
    void showRemaining();
    void close();

    std::weak_ptr<FullScreenAd> ad_;
    bool rewarded_ = false;
    double remaining_ = 0;
    bool finished_ = false;
    Text* countdown_ = nullptr;
    Button* close_ = nullptr;
};

}  // namespace engine
