/*
 * Reads a shape picture out of its JSON template and applies it to a tile. Load collects the
 * sprite, the rectangle and the overlay into a value; ApplyTo and InstantiateOverlay then use that
 * value without going back to the template.
 */
#include "game/tiles/shape_picture.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"

namespace town {

namespace {

using nlohmann::json;

// The sprite path of the first Image component of a template node, or empty.
std::string imageSpriteOf(const json& node) {
    const auto components = node.find("components");
    if (components == node.end() || !components->is_array()) return {};
    for (const json& component : *components) {
        // The first Image settles the result: if its sprite is missing or not a string, the answer
        // is empty and later Image components are not tried.
        if (!component.is_object() || component.value("type", json()) != "Image") continue;
        const json sprite = component.value("sprite", json());
        return sprite.is_string() ? sprite.get<std::string>() : std::string();
    }
    return {};
}

// Leaves `out` as it was unless the value is an array of exactly two numbers, so a missing or
// malformed entry keeps the default of 0.5, 0.5.
void readVec2(const json& rect, const char* key, engine::Vec2& out) {
    const json value = rect.value(key, json());
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return;
    out = {value[0].get<float>(), value[1].get<float>()};
}

}  // namespace

std::string ShapePicture::PathOf(建筑 kind, 岔路 shape) {
    return "Sprite/" + toText(kind) + "/" + toText(shape);
}

std::optional<ShapePicture> ShapePicture::Load(engine::Context& context, 建筑 kind, 岔路 shape) {
    auto* resources = context.findSingle<engine::Resources>();
    const std::string path = PathOf(kind, shape);
    if (!resources || !resources->hasTemplate(path)) return std::nullopt;
    const engine::TemplateRef found = resources->objectTemplate(path);
    if (!found || !found->tree.is_object()) return std::nullopt;
    const json& tree = found->tree;
    const std::string spritePath = imageSpriteOf(tree);
    // A root without an image sprite makes the whole template unusable, whereas an overlay without
    // one is accepted below and leaves overlaySprite unset.
    if (spritePath.empty()) return std::nullopt;

    ShapePicture picture;
    picture.sprite = resources->sprite(spritePath);
    if (const json rect = tree.value("rect", json()); rect.is_object()) {
        readVec2(rect, "anchorMin", picture.anchorMin);
        readVec2(rect, "anchorMax", picture.anchorMax);
        readVec2(rect, "pivot", picture.pivot);
    }
    const json children = tree.value("children", json());
    // Only the first child counts as the overlay. Its JSON is copied into the picture, so the
    // overlay can be built after the template reference is gone.
    if (children.is_array() && !children.empty() && children[0].is_object()) {
        picture.overlay =
            engine::Template{path + "/" + children[0].value("name", "overlay"), children[0]};
        const std::string overlayPath = imageSpriteOf(children[0]);
        if (!overlayPath.empty()) picture.overlaySprite = resources->sprite(overlayPath);
    }
    return picture;
}

void ShapePicture::ApplyTo(engine::Image& image) const {
    image.sprite = sprite;
    engine::Transform& t = image.transform();
    t.setAnchorMax(anchorMax);
    t.setAnchorMin(anchorMin);
    t.setPivot(pivot);
    // Comes last because the native size follows from the sprite assigned above.
    image.setNativeSize();
}

engine::Object* ShapePicture::InstantiateOverlay(engine::Context& context,
                                                 engine::Object& parent) const {
    if (!overlay) return nullptr;
    return engine::instantiateTemplate(context, *overlay, &parent);
}

}  // namespace town
