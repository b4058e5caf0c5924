#pragma once
// Analytics: where the game sends its named events ("开始游戏"). This build
// has no analytics service; the events go to the log as
// "analytics: <event>" and are kept in order, so a run (and a test) can
// tell which events the player's actions raised. One instance per engine
// context, created on first use of Main().

#include <string>
#include <vector>

namespace engine {
class Context;
}

namespace town {

class Analytics {
  public:
    explicit Analytics(engine::Context& context) : context_(context) {}

    static Analytics& Main();

    // An event without parameters.
    void LogEvent(const std::string& name);
    // Every event logged in this process, oldest first.
    const std::vector<std::string>& events() const { return events_; }

  private:
    engine::Context& context_;
    std::vector<std::string> events_;
};

}  // namespace town
