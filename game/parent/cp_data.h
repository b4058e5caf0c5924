#pragma once
// The cross-promotion configuration (namespace CPNS): the document the
// manager downloads from "/cpv2/config" at every start of the start screen,
// and the process-wide data around it (CPNSData, kept in the context).
//
// Decided here where the description leaves it open:
// - A body that is not a JSON object changes nothing (a log line); keys of
//   the wrong type read as absent, list entries that are not whole numbers
//   are skipped.
// - Indices in "reclist" and "list" outside "games" are skipped.
// - A document with "status" "off" raises nothing and, once a valid
//   configuration was read, keeps it: pages created later show the last
//   valid configuration.

#include <string>
#include <string_view>
#include <vector>

#include "game/parent/event.h"

namespace engine {
class Context;
}

namespace town::CPNS {

struct GameItem {
    std::string icon;  // after parsing: the full icon address
    std::string link;  // store address the tile opens
};

struct ConfigData {
    std::string status;
    std::string parentBtn;
    std::string baseUrl;
    std::string hoticon;
    GameItem rec;
    std::vector<int> reclist;
    GameItem newGame;
    GameItem feature;
    std::vector<int> list;
    std::vector<GameItem> games;
    std::vector<GameItem> detailList;
    std::vector<GameItem> startPageList;

    // Reads a document; false (and `problem` set) for text that is not a JSON object.
    static bool Read(std::string_view content, ConfigData& out, std::string& problem);
    // Full icon addresses, the icons asked for at once, and the two lists.
    void Parse(engine::Context& context);
};

class Config {
  public:
    Event<> OnReady;
    ConfigData config;

    bool IsReady() const { return isReady; }
    void Parse(engine::Context& context, std::string_view content);

  private:
    bool isReady = false;
};

struct CPNSData {
    Config config;
    // The analytics hook of the parent area: listeners take the event text.
    Event<const std::string&> OnLogEvent;

    static CPNSData& Get(engine::Context& context);
    // Chinese players: the system language's name contains "Chinese".
    static bool IsZh(engine::Context& context);
    static void LogEvent(engine::Context& context, const std::string& text);
};

}  // namespace town::CPNS
