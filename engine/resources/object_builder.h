#pragma once
// Builds scene objects from template JSON. An object:
//   { "name": "House", "active": true, "tag": "Player",
//     "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//     "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//               "anchoredPosition": [x, y], "size": [w, h] },
//     "components": [ { "type": "Image", "enabled": true, <field>: <value>, ... } ],
//     "children": [ <object>, { "template": "Prefab/...", <overrides> } ] }
// Field values: numbers, strings, booleans, [x, y(, z)] vectors, colours as
// [r, g, b, a] (0..1) or "#RRGGBB(AA)", enumerations by value name,
// references by path relative to the component's object ("." itself,
// "Child/Grandchild", "../Sibling"), pictures, clips and templates by
// resource path. A child with "template" is that template's tree with the
// listed overrides (name, active, tag, placement, rect values, and fields of
// components it already has or new components).
// A scene file is { "roots": [ <object>, ... ] }.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/assets.h"

namespace engine {

class Context;
class Object;

// Instantiates a template under `parent` (nullptr: a scene root). The tree is
// built completely before any creation hook runs. Returns none when the
// template is missing.
Object* instantiateTemplate(Context& context, const Template& objectTemplate, Object* parent);
Object* instantiateTemplate(Context& context, const std::string& path, Object* parent);

// Builds every root of a scene file.
void buildScene(Context& context, const Template& scene);

}  // namespace engine
