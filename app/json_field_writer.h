#pragma once
// The inspector view of a component as JSON: every field its visitFields()
// lists, under the field's name, in the order listed. Numbers stay numbers
// (floats written in their shortest form), vectors and colours are objects
// of their parts, enumerations their value names, references the path of
// the object they point at (null when absent), pictures, clips and templates
// their resource paths.
//
// The writer also notes the picture a component shows (its SpriteRef field
// "sprite"; a picture made at run time has an empty path) and the text it
// shows (its text field "text"), for the dump's
// per-object summary.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/fields.h"

namespace app {

class JsonFieldWriter final : public engine::FieldVisitor {
  public:
    const nlohmann::ordered_json& fields() const { return fields_; }
    const std::optional<std::string>& spritePath() const { return spritePath_; }
    const std::optional<std::string>& text() const { return text_; }

    void visit(std::string_view name, bool& value) override;
    void visit(std::string_view name, int& value) override;
    void visit(std::string_view name, float& value) override;
    void visit(std::string_view name, std::string& value) override;
    void visit(std::string_view name, engine::Vec2& value) override;
    void visit(std::string_view name, engine::Vec3& value) override;
    void visit(std::string_view name, engine::Color& value) override;
    void visit(std::string_view name, std::vector<std::string>& value) override;
    void visitEnum(std::string_view name, int& value, const engine::EnumInfo& info) override;
    void visit(std::string_view name, engine::Handle<engine::Object>& value) override;
    void visit(std::string_view name, std::vector<engine::Handle<engine::Object>>& value) override;
    void visit(std::string_view name, engine::ComponentRefBase& value) override;
    void visit(std::string_view name, engine::SpriteRef& value) override;
    void visit(std::string_view name, engine::ClipRef& value) override;
    void visit(std::string_view name, engine::TemplateRef& value) override;

  private:
    nlohmann::ordered_json& slot(std::string_view name) { return fields_[std::string(name)]; }

    nlohmann::ordered_json fields_ = nlohmann::ordered_json::object();
    std::optional<std::string> spritePath_;
    std::optional<std::string> text_;
};

// Shared by the field writer and the dump.
double shortestFloat(float value);
nlohmann::ordered_json vec3Json(engine::Vec3 v);
nlohmann::ordered_json rectJson(const engine::Rect& r);
nlohmann::ordered_json objectPathJson(const engine::Object* object);

}  // namespace app
