/*
 * Turns the fields a component reports into one JSON object. Each visit overload converts its
 * value and stores it through slot(), which creates the key on first use, so keys keep the order
 * of the calls and a repeated name overwrites the earlier value. Fields are handed in by non-const
 * reference but are only read. The free functions do the shared conversions and need no writer.
 */
#include "app/json_field_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/object.h"

namespace app {

// Infinity and NaN skip the detour through text and are only widened.
double shortestFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // The float's shortest decimal form, read back as a double, prints as
    // "0.1" instead of "0.10000000149011612".
    char text[32];
    // One byte is held back because to_chars writes no terminating zero and strtod needs one.
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

// A braced list made up of pairs that start with a string becomes a JSON object, not an array.
nlohmann::ordered_json vec3Json(engine::Vec3 v) {
    return {{"x", shortestFloat(v.x)}, {"y", shortestFloat(v.y)}, {"z", shortestFloat(v.z)}};
}

nlohmann::ordered_json rectJson(const engine::Rect& r) {
    return {{"x", shortestFloat(r.x)},
            {"y", shortestFloat(r.y)},
            {"width", shortestFloat(r.width)},
            {"height", shortestFloat(r.height)}};
}

nlohmann::ordered_json objectPathJson(const engine::Object* object) {
    if (!object) return nullptr;
    return object->path();
}

void JsonFieldWriter::visit(std::string_view name, bool& value) { slot(name) = value; }

void JsonFieldWriter::visit(std::string_view name, int& value) { slot(name) = value; }

void JsonFieldWriter::visit(std::string_view name, float& value) {
    slot(name) = shortestFloat(value);
}

void JsonFieldWriter::visit(std::string_view name, std::string& value) {
    slot(name) = value;
    // An empty text still sets text_, which keeps it apart from a component without such a field.
    if (name == "text") text_ = value;
}

void JsonFieldWriter::visit(std::string_view name, engine::Vec2& value) {
    slot(name) = {{"x", shortestFloat(value.x)}, {"y", shortestFloat(value.y)}};
}

void JsonFieldWriter::visit(std::string_view name, engine::Vec3& value) {
    slot(name) = vec3Json(value);
}

void JsonFieldWriter::visit(std::string_view name, engine::Color& value) {
    slot(name) = {{"r", shortestFloat(value.r)},
                  {"g", shortestFloat(value.g)},
                  {"b", shortestFloat(value.b)},
                  {"a", shortestFloat(value.a)}};
}

void JsonFieldWriter::visit(std::string_view name, std::vector<std::string>& value) {
    slot(name) = value;
}

void JsonFieldWriter::visitEnum(std::string_view name, int& value, const engine::EnumInfo& info) {
    // A value without a name (a cast gone wrong) still shows, as its number.
    if (const std::string* valueName = info.nameOf(value)) {
        slot(name) = *valueName;
    } else {
        slot(name) = value;
    }
}

void JsonFieldWriter::visit(std::string_view name, engine::Handle<engine::Object>& value) {
    slot(name) = objectPathJson(value.get());
}

void JsonFieldWriter::visit(std::string_view name,
                            std::vector<engine::Handle<engine::Object>>& value) {
    // Made an array explicitly, so that an empty list is written as [] and not as null. Handles
    // without an object keep their place as null entries.
    auto list = nlohmann::ordered_json::array();
    for (const auto& handle : value) list.push_back(objectPathJson(handle.get()));
    slot(name) = std::move(list);
}

void JsonFieldWriter::visit(std::string_view name, engine::ComponentRefBase& value) {
    // Gives the path of the object that holds the component; the component's type is not written.
    slot(name) = objectPathJson(value.targetObject());
}

void JsonFieldWriter::visit(std::string_view name, engine::SpriteRef& value) {
    // Wrapping the path as JSON gives both branches a common type, with nullptr becoming null.
    slot(name) = value ? nlohmann::ordered_json(value->path) : nullptr;
    // A null reference leaves spritePath_ as it was.
    if (name == "sprite" && value) spritePath_ = value->path;
}

void JsonFieldWriter::visit(std::string_view name, engine::ClipRef& value) {
    slot(name) = value ? nlohmann::ordered_json(value->path) : nullptr;
}

void JsonFieldWriter::visit(std::string_view name, engine::TemplateRef& value) {
    slot(name) = value ? nlohmann::ordered_json(value->path) : nullptr;
}

}  // namespace app
