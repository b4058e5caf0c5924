/*
 * Finds the pictures the collection book shows and puts them into its displays. The building
 * functions turn a kind name into a template path, and templatePicture loads that template,
 * searches its JSON tree without building an object from it, and loads the sprite named there.
 * Element icons skip the templates and load their sprite by path. fillImage takes the result, null
 * included, as the last step.
 */
#include "game/book/book_pictures.h"

#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"

namespace town::book {

namespace {

// Depth-first search: a node's own components come before its children, and a child's whole
// subtree before the next child. An Image without a sprite text is passed over. The result points
// into the tree, so it is valid only as long as the template is.
const nlohmann::json* firstImageSprite(const nlohmann::json& node) {
    if (const auto components = node.find("components");
        components != node.end() && components->is_array()) {
        for (const auto& component : *components) {
            const auto type = component.find("type");
            const auto sprite = component.find("sprite");
            if (type != component.end() && *type == "Image" && sprite != component.end() &&
                sprite->is_string())
                return &*sprite;
        }
    }
    if (const auto children = node.find("children");
        children != node.end() && children->is_array()) {
        for (const auto& child : *children) {
            if (const nlohmann::json* found = firstImageSprite(child)) return found;
        }
    }
    return nullptr;
}

}  // namespace

engine::SpriteRef templatePicture(engine::Context& context, const std::string& templatePath) {
    auto* resources = context.findSingle<engine::Resources>();
    if (!resources) return nullptr;
    const engine::TemplateRef found = resources->objectTemplate(templatePath);
    if (!found) return nullptr;
    const nlohmann::json* sprite = firstImageSprite(found->tree);
    if (!sprite) {
        context.log().error("Template " + templatePath + " shows no picture");
        return nullptr;
    }
    return resources->sprite(sprite->get<std::string>());
}

engine::SpriteRef buildingPicture(engine::Context& context, const std::string& kind) {
    return templatePicture(context, "Prefab/Game/1x1/" + kind);
}

engine::SpriteRef bigBuildingPicture(engine::Context& context, const std::string& kind) {
    return templatePicture(context, "Prefab/Game/4x4/" + kind);
}

engine::SpriteRef elementIcon(engine::Context& context, const std::string& element) {
    auto* resources = context.findSingle<engine::Resources>();
    return resources ? resources->sprite("TuJian/Yuansu/" + element) : nullptr;
}

void fillImage(engine::Object& display, const std::string& imageName,
               const engine::SpriteRef& picture) {
    engine::Object* holder = display.findInTree(imageName, true);
    engine::Image* image = holder ? holder->getComponent<engine::Image>() : nullptr;
    // Covers both a missing object and an object without an Image component.
    if (!image) {
        display.context().log().error("Display " + display.name() + " has no image " +
                                      imageName + ": it stays as drawn");
        return;
    }
    image->sprite = picture;
    // Without its picture the image would be a plain white rectangle.
    image->setEnabled(picture != nullptr);
    // Sizing comes after the new sprite is set, since the native size is that of the current
    // sprite.
    if (picture) image->setNativeSize();
}

}  // namespace town::book
