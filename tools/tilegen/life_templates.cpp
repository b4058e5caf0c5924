#include "tools/tilegen/life_templates.h"

#include "game/core/catalogue.h"
#include "tools/tilegen/template_json.h"

namespace tilegen {

namespace {

// Animal pictures are 96 × 96 px at 64 per unit with the feet at 12.5 % of
// the height; the animal object stands where its feet are.
constexpr double kAnimalSide = 150, kAnimalPivotY = 0.125;
constexpr double kAnimalRadius = 25;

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
    root["children"] = nlohmann::json::array({picture});
    return root;
}

}  // namespace

std::map<std::string, nlohmann::json> lifeTemplates() {
    std::map<std::string, nlohmann::json> out;
    for (int v = 1; v <= 7; ++v) {
        const std::string name = town::toText(static_cast<town::动物>(v));
        out["Prefab/Game/Animal/" + name] = animal(name);
    }
    return out;
}

}  // namespace tilegen
