/*
 * Copies an object tree in two passes. The first builds the whole detached tree, noting which copy
 * stands for each source object and which components pair up; the second reads the fields of each
 * source component and writes them to its partner. A field may refer to an object further down the
 * tree, so the copies must exist before references are remapped. The finished tree joins its
 * parent or the scene roots last, which lets creation hooks see fields already filled in.
 */
#include "engine/core/instantiate.h"

#include <any>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/lifecycle.h"
#include "engine/core/object.h"

namespace engine {

namespace {

using ObjectMap = std::unordered_map<const Object*, Object*>;

// Reads every field of a component into a list of values.
class FieldReader final : public FieldVisitor {
  public:
    // One entry per visited field, in visiting order. Field names are ignored, so visitFields must
    // visit the same fields in the same order on the source and on the copy.
    std::vector<std::any> values;
    void visit(std::string_view, bool& v) override { values.emplace_back(v); }
    void visit(std::string_view, int& v) override { values.emplace_back(v); }
    void visit(std::string_view, float& v) override { values.emplace_back(v); }
    void visit(std::string_view, std::string& v) override { values.emplace_back(v); }
    void visit(std::string_view, Vec2& v) override { values.emplace_back(v); }
    void visit(std::string_view, Vec3& v) override { values.emplace_back(v); }
    void visit(std::string_view, Color& v) override { values.emplace_back(v); }
    void visit(std::string_view, std::vector<std::string>& v) override { values.emplace_back(v); }
    void visitEnum(std::string_view, int& v, const EnumInfo&) override { values.emplace_back(v); }
    void visit(std::string_view, Handle<Object>& v) override { values.emplace_back(v); }
    void visit(std::string_view, std::vector<Handle<Object>>& v) override {
        values.emplace_back(v);
    }
    // A component reference is stored as a handle to the object that carries the component, so it
    // goes through the same object map as plain object references. An empty reference becomes an
    // empty handle.
    void visit(std::string_view, ComponentRefBase& v) override {
        Object* target = v.targetObject();
        values.emplace_back(target ? target->handle() : Handle<Object>());
    }
    void visit(std::string_view, SpriteRef& v) override { values.emplace_back(v); }
    void visit(std::string_view, ClipRef& v) override { values.emplace_back(v); }
    void visit(std::string_view, TemplateRef& v) override { values.emplace_back(v); }
};

// Writes the values back in the same order, remapping references.
class FieldWriter final : public FieldVisitor {
  public:
    // The map is held by reference and must outlive the writer.
    FieldWriter(std::vector<std::any> values, const ObjectMap& map)
        : values_(std::move(values)), map_(map) {}

    void visit(std::string_view, bool& v) override { v = next<bool>(); }
    void visit(std::string_view, int& v) override { v = next<int>(); }
    void visit(std::string_view, float& v) override { v = next<float>(); }
    void visit(std::string_view, std::string& v) override { v = next<std::string>(); }
    void visit(std::string_view, Vec2& v) override { v = next<Vec2>(); }
    void visit(std::string_view, Vec3& v) override { v = next<Vec3>(); }
    void visit(std::string_view, Color& v) override { v = next<Color>(); }
    void visit(std::string_view, std::vector<std::string>& v) override {
        v = next<std::vector<std::string>>();
    }
    void visitEnum(std::string_view, int& v, const EnumInfo&) override { v = next<int>(); }
    void visit(std::string_view, Handle<Object>& v) override { v = remap(next<Handle<Object>>()); }
    void visit(std::string_view, std::vector<Handle<Object>>& v) override {
        v = next<std::vector<Handle<Object>>>();
        for (auto& h : v) h = remap(h);
    }
    // setFromObject receives null when the source reference was empty or its object is already
    // destroyed.
    void visit(std::string_view, ComponentRefBase& v) override {
        Handle<Object> target = remap(next<Handle<Object>>());
        v.setFromObject(target.get());
    }
    void visit(std::string_view, SpriteRef& v) override { v = next<SpriteRef>(); }
    void visit(std::string_view, ClipRef& v) override { v = next<ClipRef>(); }
    void visit(std::string_view, TemplateRef& v) override { v = next<TemplateRef>(); }

  private:
    template <class T>
    T next() {
        // any_cast throws if the stored type is not exactly T, and at() throws if more fields are
        // written than were read.
        return std::any_cast<T>(values_.at(index_++));
    }
    // Three cases: an absent or destroyed target gives an empty handle, a target inside the source
    // tree gives its copy, and a target outside keeps the original handle. When a panel is copied
    // with its button, a handle to the button leads to the new button, while one to an outside
    // camera still leads to that camera.
    Handle<Object> remap(const Handle<Object>& h) const {
        Object* target = h.get();
        if (!target) return {};
        auto it = map_.find(target);
        return it == map_.end() ? h : it->second->handle();
    }
    std::vector<std::any> values_;
    const ObjectMap& map_;
    std::size_t index_ = 0;
};

std::shared_ptr<Object> copyTree(Object& source, ObjectMap& map,
                                 std::vector<std::pair<Component*, Component*>>& componentPairs) {
    Context& context = source.context();
    auto copy = std::make_shared<Object>(context, source.name());
    copy->setTag(source.tag());
    // The copy is not in the scene yet, so this changes the flag without running hooks.
    if (!source.activeSelf()) copy->setActive(false);
    Transform& t = copy->transform();
    // A rectangle is placed by its layout, which is why the local position is skipped for it
    // further down.
    if (source.transform().isRect()) {
        t.makeRect();
        t.setLayout(source.transform().layout());
    }
    map[&source] = copy.get();
    for (const auto& component : source.components()) {
        if (component->isDestroyed()) continue;
        auto fresh = context.registry().create(component->typeName());
        if (!fresh) {
            context.log().error(
                "Instantiate: component type " + std::string(component->typeName()) +
                " is not registered; the copy of " + source.name() + " goes without it");
            // No pair is recorded for a missing type, so the field pass skips it too.
            continue;
        }
        fresh->setEnabled(component->enabled());
        // Raw pointers suffice here because the two trees own the components until the fields are
        // copied.
        componentPairs.emplace_back(component.get(), fresh.get());
        copy->attach(fresh);  // detached tree: no hooks yet
    }
    for (const auto& child : source.children()) {
        if (child->isDestroyed()) continue;
        auto childCopy = copyTree(*child, map, componentPairs);
        // Both sides are still detached, so this only links them and makes the parent an owner of
        // the child copy.
        childCopy->setParent(copy.get());
    }
    // Placement last, once the parent chain of rectangles exists.
    t.setLocalRotation(source.transform().localRotation());
    t.setLocalScale(source.transform().localScale());
    if (!t.isRect()) t.setLocalPosition(source.transform().localPosition());
    return copy;
}

}  // namespace

Object& instantiate(Object& source, Object* parent) {
    ObjectMap map;
    std::vector<std::pair<Component*, Component*>> pairs;
    auto copy = copyTree(source, map, pairs);
    for (auto& [from, to] : pairs) {
        FieldReader reader;
        from->visitFields(reader);
        // The source component is read completely before its partner is written; the values are
        // moved since the reader is not used again.
        FieldWriter writer(std::move(reader.values), map);
        to->visitFields(writer);
    }
    Object& ref = *copy;
    // Joining the live scene runs the creation hooks of the active objects.
    if (parent) {
        // setParent wakes the tree itself if the new parent is live and active, whereas a new root
        // has to be woken explicitly after addRoot.
        ref.setParent(parent);
    } else {
        source.context().scenes().addRoot(copy);
        if (ref.activeInHierarchy()) Lifecycle::activateTree(ref);
    }
    return ref;
}

}  // namespace engine
