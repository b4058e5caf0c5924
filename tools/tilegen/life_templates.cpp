#include "tools/tilegen/life_templates.h"

#include "game/base/catalogue.h"
#include "tools/tilegen/template_json.h"

namespace tilegen {

namespace {

// Animal pictures are 96 × 96 px at 64 per unit with the feet at 12.5 % of
// the height; the animal object stands where its feet are.
constexpr double kAnimalSide = 150, kAnimalPivotY = 0.125;
constexpr double kAnimalRadius = 25;
// The emoji stands on the feet, at most 58 px wide and 58 px tall, 14 px
// higher for a flying animal: the box a tap on the animal's picture lands
// in, from a little below the feet to above its head (canvas units).
constexpr double kTalkWidth = 90, kTalkBottom = -12, kTalkTop = 114;

nlohmann::json animal(const std::string& name) {
    nlohmann::json root = uiObject(name, centredRect(0, 0, 0, 0));
    root["components"] = nlohmann::json::array({
        {{"type", "AnimalAI"}},
        {{"type", "Rigidbody"}, {"bodyType", "Dynamic"}},
        {{"type", "CircleCollider"}, {"radius", kAnimalRadius}, {"isTrigger", false}},
    });
    nlohmann::json picture =
        uiObject("anim", centredRect(0, 0, kAnimalSide, kAnimalSide, 0.5, kAnimalPivotY));
    picture["components"] = nlohmann::json::array({
        {{"type", "Armature"},
         {"animationData", "Animals/" + name + "/anim"},
         {"animationName", "hd"}},
        {{"type", "ArmatureRenderer"}},
    });
    // The body above walks, swims and is pushed by its feet; this trigger
    // only lets a tap anywhere on the picture make the animal talk. Its own
    // static body keeps its contacts from reaching the animal's behaviour
    // (a static trigger meets neither the water, the map's edge nor the
    // buildings), while point queries still find it.
    nlohmann::json talk = uiObject("talk", centredRect(0, 0, 0, 0));
    nlohmann::json box = boxCollider(kTalkWidth, kTalkTop - kTalkBottom, true);
    box["offset"] = {0, (kTalkTop + kTalkBottom) / 2};
    talk["components"] = nlohmann::json::array({
        {{"type", "Rigidbody"}, {"bodyType", "Static"}},
        box,
    });
    root["children"] = nlohmann::json::array({picture, talk});
    return root;
}

nlohmann::json stretched(const std::string& name) {
    return {{"name", name},
            {"rect",
             {{"anchorMin", {0, 0}},
              {"anchorMax", {1, 1}},
              {"pivot", {0.5, 0.5}},
              {"anchoredPosition", {0, 0}},
              {"size", {0, 0}}}},
            {"components", nlohmann::json::array()}};
}

// The weather layer fills whatever it is placed in (the screen, above the
// map): a dark overlay that starts clear, rain that starts at no strength,
// and snow that starts hidden.
nlohmann::json weather() {
    nlohmann::json root = stretched("Weather");
    root["components"].push_back({{"type", "WeatherContorler"}});
    nlohmann::json night = stretched("night");
    night["components"].push_back({{"type", "Image"},
                                   {"sprite", "FX/night"},
                                   {"color", {1, 1, 1, 0}},
                                   {"raycastTarget", false}});
    nlohmann::json rain = stretched("RainPrefab2D");
    rain["components"].push_back(
        {{"type", "ParticleEmitter"}, {"preset", "Rain"}, {"sprite", "FX/rain"}, {"intensity", 0}});
    nlohmann::json snow = stretched("snow");
    snow["active"] = false;
    snow["components"].push_back(
        {{"type", "ParticleEmitter"}, {"preset", "Snow"}, {"sprite", "FX/snow"}});
    root["children"] = nlohmann::json::array({night, rain, snow});
    return root;
}

}  // namespace

std::map<std::string, nlohmann::json> lifeTemplates() {
    std::map<std::string, nlohmann::json> out;
    for (int value = 1; value <= 7; ++value) {
        const std::string name = town::toText(static_cast<town::动物>(value));
        out["Prefab/Game/Animal/" + name] = animal(name);
    }
    out["Prefab/Game/Weather"] = weather();
    return out;
}

}  // namespace tilegen
