#pragma once
// HostScreen: what the simulated Android host draws in the game window, on
// its own overlay canvas "AndroidHost" (kept across scene loads, above the
// game and the ads): modal alerts, toasts, the busy spinner, the host's
// pages (user centre, privacy policy, user agreement, first parent
// settings) and its parent check. Everything here runs on the main thread;
// what a press means to the host is handed to the host's threads by the
// callbacks given.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Context;
class Object;
}  // namespace engine

namespace town {

class HostScreen : public engine::Behaviour {
    ENGINE_COMPONENT(HostScreen)
  public:
    static constexpr double kShortToastSeconds = 2.0;
    static constexpr double kLongToastSeconds = 3.5;

    enum class Page { UserCentre, Privacy, Agreement, FirstSetting };
    using Press = std::function<void(int index)>;

    // The host's screen, created with its canvas on first use.
    static HostScreen& of(engine::Context& context);

    void showAlert(const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons, Press onPress);
    void showToast(const std::string& message, bool isLong);
    void showSpinner();
    void hideSpinner();
    bool spinnerShown() const;
    // `signedIn` is read when the page opens and after each press of its button.
    void showPage(Page page, std::function<bool()> signedIn = {},
                  std::function<void()> toggleSignIn = {});
    // An arithmetic question for grown-ups; `onPassed` runs for the right answer.
    void showParentCheck(std::function<void()> onPassed);

    void update() override;

  private:
    void layerOnTop(engine::Object& layer);
    void buildPage(engine::Object& page, Page which, std::function<bool()> signedIn,
                   std::function<void()> toggleSignIn);

    engine::Handle<engine::Object> toast_;
    double toastLeft_ = 0;
    engine::Handle<engine::Object> spinner_;
    double spinnerAngle_ = 0;
    std::mt19937 questions_{20240601};
};

}  // namespace town
