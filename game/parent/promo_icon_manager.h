#pragma once
// The brand feed (namespace TikoFMK): PromoIconManager downloads
// "/bcp/getPlexaInfo" from the brand-promotion host when a screen asks
// (DoInit) and offers a list of more apps and a loading-screen selection
// drawn by brand: each brand fills its "slot" places with one of its
// preferred ("high") apps and random others, and the app never promotes
// itself.
//
// Decided here: a brand with fewer keys than slots fills the first slots it
// can; a slot outside the selection, or a key not in the catalogue, leaves
// its place out; the selection holds only the places that were filled.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "game/parent/event.h"

namespace engine {
class Context;
}

namespace town::TikoFMK {

struct PromoItemData {
    std::string iconUri;
    std::string link;
    std::string name;
    std::string packageName;
    bool operator==(const PromoItemData&) const = default;
};

struct PromoBrandInfo {
    std::vector<int> slot;
    std::vector<std::string> high;
    std::vector<std::string> random;
};

struct PromoLoadingData {
    std::string base_url;
    std::map<std::string, PromoItemData> catalogue;  // by "info" key
    PromoBrandInfo tq;
    PromoBrandInfo zq;
};

class PromoIconManager {
  public:
    std::function<void(const std::string&)> AnalyticsListener;
    PromoLoadingData loadingData;
    bool ready = false;
    Event<> OnReady;

    static PromoIconManager& Instance();
    void DoInit();
    bool Ready() const { return ready; }
    // Reads a document; false (not ready) for text that is not a JSON object.
    bool Parse(const std::string& text);

    std::vector<PromoItemData> GetLoadingPromo();
    const std::vector<PromoItemData>& GetMoreApps() const { return moreApps_; }
    void LogEvent(const std::string& eventName);

  private:
    std::vector<std::string> drawKeys(const PromoBrandInfo& brand);
    engine::Context* context_ = nullptr;
    std::vector<PromoItemData> moreApps_;
};

}  // namespace town::TikoFMK
