#pragma once
// Field reflection for components. A component lists its template-settable
// fields once, in visitFields(); the same list serves three readers:
// building a component from a template's JSON, the deep copy made by
// instantiate (references inside the copied tree are remapped), and the
// inspector view of the automation dump.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Object;
class Component;

// Names of an enumeration's values, in value order as declared.
struct EnumInfo {
    std::vector<std::pair<std::string, int>> values;

    const std::string* nameOf(int value) const;
    // Exact match first; with ignoreCase also a match that ignores ASCII letter case.
    bool valueOf(std::string_view name, int& value, bool ignoreCase = false) const;
};

// Specialise for every enumeration used in a component field.
template <class E>
struct EnumNames;

// Type-erased reference to a component of some type on some object.
class ComponentRefBase {
  public:
    virtual ~ComponentRefBase() = default;
    virtual Object* targetObject() const = 0;
    // Points the reference at the matching component on `object` (none if it has none).
    virtual void setFromObject(Object* object) = 0;
};

template <class T>
class ComponentRef final : public ComponentRefBase {
  public:
    ComponentRef() = default;
    ComponentRef(T* target) : handle_(target) {}
    ComponentRef& operator=(T* target) {
        handle_ = Handle<T>(target);
        return *this;
    }
    T* get() const { return handle_.get(); }
    T* operator->() const { return handle_.get(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }
    const Handle<T>& handle() const { return handle_; }

    Object* targetObject() const override;
    void setFromObject(Object* object) override;

  private:
    Handle<T> handle_;
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void visit(std::string_view name, bool& value) = 0;
    virtual void visit(std::string_view name, int& value) = 0;
    virtual void visit(std::string_view name, float& value) = 0;
    virtual void visit(std::string_view name, std::string& value) = 0;
    virtual void visit(std::string_view name, Vec2& value) = 0;
    virtual void visit(std::string_view name, Vec3& value) = 0;
    virtual void visit(std::string_view name, Color& value) = 0;
    virtual void visit(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void visitEnum(std::string_view name, int& value, const EnumInfo& info) = 0;
    virtual void visit(std::string_view name, Handle<Object>& value) = 0;
    virtual void visit(std::string_view name, std::vector<Handle<Object>>& value) = 0;
    virtual void visit(std::string_view name, ComponentRefBase& value) = 0;
    virtual void visit(std::string_view name, SpriteRef& value) = 0;
    virtual void visit(std::string_view name, ClipRef& value) = 0;
    virtual void visit(std::string_view name, TemplateRef& value) = 0;

    // Enumerations travel as their int value plus the table of names.
    template <class E>
    requires std::is_enum_v<E>
    void visit(std::string_view name, E& value) {
        int raw = static_cast<int>(value);
        visitEnum(name, raw, EnumNames<E>::info());
        value = static_cast<E>(raw);
    }
};

}  // namespace engine
