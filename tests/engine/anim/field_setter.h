/*
 * Feeds named values into a component through its visitFields(), so tests can configure it without
 * a real template. Each visited field looks its name up in a map and, when found, takes the value
 * and removes the entry. What remains afterwards is what unused() returns.
 */
#pragma once
// Sets a component's fields by name, as a template would.

#include <map>
#include <string>
#include <variant>

#include "engine/core/fields.h"

namespace engine::testing {

class FieldSetter final : public FieldVisitor {
  public:
    using Value = std::variant<bool, int, float, std::string>;
    explicit FieldSetter(std::map<std::string, Value> values) : values_(std::move(values)) {}

    void visit(std::string_view name, bool& v) override { take(name, v); }
    void visit(std::string_view name, int& v) override { take(name, v); }
    void visit(std::string_view name, float& v) override { take(name, v); }
    void visit(std::string_view name, std::string& v) override { take(name, v); }
    // Fields of the kinds below are passed over, so a value given for one stays in the map and
    // shows up in unused().
    void visit(std::string_view, Vec2&) override {}
    void visit(std::string_view, Vec3&) override {}
    void visit(std::string_view, Color&) override {}
    void visit(std::string_view, std::vector<std::string>&) override {}
    void visitEnum(std::string_view, int&, const EnumInfo&) override {}
    void visit(std::string_view, Handle<Object>&) override {}
    void visit(std::string_view, std::vector<Handle<Object>>&) override {}
    void visit(std::string_view, ComponentRefBase&) override {}
    void visit(std::string_view, SpriteRef&) override {}
    void visit(std::string_view, ClipRef&) override {}
    void visit(std::string_view, TemplateRef&) override {}

    // Names that matched no field of the component.
    std::map<std::string, Value> unused() const { return values_; }

  private:
    template <class T>
    void take(std::string_view name, T& field) {
        auto it = values_.find(std::string(name));
        if (it == values_.end()) return;
        // std::get throws when the stored type differs from the field's, for example an int given
        // for a float. Fields without an entry keep their value.
        field = std::get<T>(it->second);
        values_.erase(it);
    }
    std::map<std::string, Value> values_;
};

}  // namespace engine::testing
