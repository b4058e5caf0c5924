/*
 * Turns JSON templates into object trees and puts them under a parent or into the scene. The work
 * goes in phases: build() makes a detached tree recursively, sets plain values and queues its
 * components; finish() visits the queued components again to resolve object references, now that
 * their targets exist; only then is the tree attached and, as a root, activated. Both visits go
 * through the same visitFields() call, and a flag in the reader decides which kinds of field
 * respond. A field of the wrong kind does not stop the rest of the tree from being built.
 */
#include "engine/resources/object_builder.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/lifecycle.h"
#include "engine/core/object.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Reads the first `count` numbers of an array; a longer array passes and its rest is ignored. The
// length is checked before anything is written, but a wrong element can leave `out` partly
// overwritten: [1, "x"] fails with 1 in out[0]. Use `out` only after a true result.
bool readVec(const json& j, float* out, std::size_t count) {
    if (!j.is_array() || j.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// A JSON number that is an int: whole numbers in range, and other numbers
// cut towards zero when the result is in range (a template written by hand
// may say 2.0).
bool readInt(const json& j, int& out) {
    if (j.is_number_integer()) {
        // The JSON parser stores non-negative whole numbers as unsigned, so these are compared as
        // 64-bit unsigned first: 3000000000 is above 2147483647 and is refused instead of wrapping
        // to a negative int.
        if (j.is_number_unsigned()) {
            const auto value = j.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(value);
            return true;
        }
        const auto value = j.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(value);
        return true;
    }
    if (!j.is_number_float()) return false;
    const double value = std::trunc(j.get<double>());
    // The range test is negated so that NaN, which fails both comparisons, is refused as well.
    // Converting NaN or a double out of range to int would be undefined behaviour. A value of -2.7
    // has become -2 by this point.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        return false;
    out = static_cast<int>(value);
    return true;
}

// Gives 0 to 15 for a digit in either case, and -1 for other characters, on which readColor()
// refuses the whole string.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readColor(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float channels[4] = {1, 1, 1, 1};
        // `i` sits just before each pair of digits: 0, 2 and 4, and also 6 when there is an alpha
        // pair. "#FF8000" yields 255, 128 and 0, so the channels become 1, about 0.502 and 0, and
        // alpha keeps its initial 1.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    // Array channels are used as they stand, with no division by 255. Exactly three numbers mean
    // an opaque colour; otherwise at least four are required.
    float c[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3 && readVec(j, c, 3)) {
        out = {c[0], c[1], c[2], 1};
        return true;
    }
    if (!readVec(j, c, 4)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// A reference waiting for the whole tree to exist.
struct PendingRefs {
    std::shared_ptr<Component> component;
    // An own copy, so that the entry does not depend on the template's JSON staying alive until
    // finish().
    json fields;
    // Not owning: whoever holds the tree must keep it alive until finish() has run.
    Object* object;
};

// Reads one component's fields from JSON. Plain values are set at once;
// references are only resolved in the second pass (resolveRefs = true).
class JsonFieldReader final : public FieldVisitor {
  public:
    // Keeps references to the JSON, the object and the log, so a reader must not outlive them;
    // here each one serves a single visitFields() call. `resources` may be null, and `where` is
    // only the prefix of log lines.
    JsonFieldReader(const json& fields, Object& object, Resources* resources, Log& log,
                    bool resolveRefs, std::string where)
        : fields_(fields),
          object_(object),
          resources_(resources),
          log_(log),
          refs_(resolveRefs),
          where_(std::move(where)) {}

    // An absent key, or the reference pass, makes plain() return null and leaves `v` as it was, so
    // defaults and values set by a nested template survive. A value of the wrong kind is logged
    // and leaves `v` alone too.
    void visit(std::string_view name, bool& v) override {
        if (const json* j = plain(name)) {
            if (j->is_boolean())
                v = j->get<bool>();
            else
                bad(name);
        }
    }
    void visit(std::string_view name, int& v) override {
        if (const json* j = plain(name)) {
            if (!readInt(*j, v)) bad(name);
        }
    }
    void visit(std::string_view name, float& v) override {
        if (const json* j = plain(name)) {
            if (j->is_number())
                v = j->get<float>();
            else
                bad(name);
        }
    }
    void visit(std::string_view name, std::string& v) override {
        if (const json* j = plain(name)) {
            if (j->is_string())
                v = j->get<std::string>();
            else
                bad(name);
        }
    }
    void visit(std::string_view name, Vec2& v) override {
        if (const json* j = plain(name)) {
            float c[2];
            if (readVec(*j, c, 2))
                v = {c[0], c[1]};
            else
                bad(name);
        }
    }
    void visit(std::string_view name, Vec3& v) override {
        if (const json* j = plain(name)) {
            float c[3] = {0, 0, 0};
            // Two numbers are enough: [4, 5] fails the first read on its length, passes the
            // second, and z keeps the 0 from the initialiser.
            if (readVec(*j, c, 3) || readVec(*j, c, 2))
                v = {c[0], c[1], c[2]};
            else
                bad(name);
        }
    }
    void visit(std::string_view name, Color& v) override {
        if (const json* j = plain(name)) {
            if (!readColor(*j, v)) bad(name);
        }
    }
    void visit(std::string_view name, std::vector<std::string>& v) override {
        if (const json* j = plain(name)) {
            if (!j->is_array()) return bad(name);
            // The list replaces the present one, so a node that overrides a template's list does
            // not append to it. Entries that are not strings are skipped.
            v.clear();
            for (const auto& e : *j) {
                if (e.is_string()) v.push_back(e.get<std::string>());
            }
        }
    }
    // Takes an enumerator's number or its name. A number written as 2.0 is refused here, though an
    // int field accepts it, because only JSON integers get as far as readInt().
    void visitEnum(std::string_view name, int& v, const EnumInfo& info) override {
        const json* j = plain(name);
        if (!j) return;
        if (j->is_number_integer()) {
            // Only a value the enumeration has: code indexes tables with it.
            int value = 0;
            if (readInt(*j, value) && info.nameOf(value))
                v = value;
            else
                bad(name);
        } else if (!j->is_string() || !info.valueOf(j->get<std::string>(), v)) {
            bad(name);
        }
    }
    // Answers only in the second pass, when objects that come later in the tree can be found as
    // well.
    void visit(std::string_view name, Handle<Object>& v) override {
        if (const json* j = ref(name)) v = resolve(*j, name);
    }
    void visit(std::string_view name, std::vector<Handle<Object>>& v) override {
        const json* j = ref(name);
        if (!j) return;
        if (!j->is_array()) return bad(name);
        v.clear();
        // Each entry gets a slot, an empty handle when it is null or names no object, so positions
        // in the vector match those in the JSON list.
        for (const auto& e : *j) v.push_back(resolve(e, name));
    }
    void visit(std::string_view name, ComponentRefBase& v) override {
        if (const json* j = ref(name)) v.setFromObject(resolve(*j, name).get());
    }
    // Resource paths are looked up in Resources, not in the tree, so they are set in the first
    // pass. JSON null clears the reference; a path with no Resources in the context is reported
    // like a wrong kind.
    void visit(std::string_view name, SpriteRef& v) override {
        if (const json* j = plain(name)) {
            if (j->is_null())
                v = nullptr;
            else if (j->is_string() && resources_)
                v = resources_->sprite(j->get<std::string>());
            else
                bad(name);
        }
    }
    void visit(std::string_view name, ClipRef& v) override {
        if (const json* j = plain(name)) {
            if (j->is_null())
                v = nullptr;
            else if (j->is_string() && resources_)
                v = resources_->clip(j->get<std::string>());
            else
                bad(name);
        }
    }
    void visit(std::string_view name, TemplateRef& v) override {
        if (const json* j = plain(name)) {
            if (j->is_null())
                v = nullptr;
            else if (j->is_string() && resources_)
                v = resources_->objectTemplate(j->get<std::string>());
            else
                bad(name);
        }
    }

  private:
    const json* find(std::string_view name) const {
        auto it = fields_.find(std::string(name));
        return it == fields_.end() ? nullptr : &*it;
    }
    // plain() and ref() are the switch between the passes: in each pass one of them returns null
    // for every name, which turns the overloads that use it into no-ops. A new overload for a type
    // that points into the tree must use ref().
    const json* plain(std::string_view name) const { return refs_ ? nullptr : find(name); }
    const json* ref(std::string_view name) const { return refs_ ? find(name) : nullptr; }
    Handle<Object> resolve(const json& j, std::string_view name) {
        if (j.is_null()) return {};
        if (!j.is_string()) {
            bad(name);
            return {};
        }
        const std::string path = j.get<std::string>();
        // The lookup goes through the object that holds the component, and "." stands for that
        // object itself.
        Object* target = path == "." ? &object_ : object_.find(path);
        if (!target) {
            log_.error(where_ + ": reference " + std::string(name) + " = \"" + path +
                       "\" names no object");
            return {};
        }
        return target->handle();
    }
    void bad(std::string_view name) {
        log_.error(where_ + ": field " + std::string(name) +
                   " has a value of the wrong kind (ignored)");
    }

    const json& fields_;
    Object& object_;
    Resources* resources_;
    Log& log_;
    bool refs_;
    std::string where_;
};

class TreeBuilder {
  public:
    explicit TreeBuilder(Context& context)
        : context_(context), resources_(context.findSingle<Resources>()) {}

    // Builds a detached tree; references are resolved by finish().
    std::shared_ptr<Object> build(const json& node, const std::string& where, int depth = 0) {
        // Children and nested templates each add a level, so a child that uses a template costs
        // two. A template that contains itself stops here at depth 33 instead of recursing without
        // end. Null is returned only before anything is queued for the object, so no pending entry
        // is left pointing at a dropped one.
        if (depth > 32) {
            context_.log().error(where + ": templates nest too deeply (cut off)");
            return nullptr;
        }
        std::shared_ptr<Object> object;
        if (node.contains("template")) {
            object = buildFromTemplate(node, where, depth);
            if (!object) return nullptr;
        } else {
            object = std::make_shared<Object>(context_, "Object");
        }
        // The template's content is already in place here, so the node's own fields and components
        // override it and its children are added to it.
        applyObjectFields(*object, node, where);
        if (auto it = node.find("components"); it != node.end() && it->is_array()) {
            for (const auto& c : *it) addOrUpdateComponent(*object, c, where);
        }
        if (auto it = node.find("children"); it != node.end() && it->is_array()) {
            for (const auto& childNode : *it) {
                if (!childNode.is_object()) continue;
                // A child that could not be built is left out, and its siblings are still built.
                if (auto child = build(childNode, where, depth + 1)) child->setParent(object.get());
            }
        }
        return object;
    }

    // Call after build() and before attaching. Entries run in queue order: a component that comes
    // from a template and is overridden by the node is queued twice, the template's entry first,
    // so the node's references win and those it does not mention stay.
    void finish() {
        for (auto& p : pending_) {
            JsonFieldReader reader(p.fields, *p.object, resources_, context_.log(), true,
                                   whereOf(p));
            p.component->visitFields(reader);
        }
        pending_.clear();
    }

  private:
    // The tree is complete by now, so log lines can give the object's path in it instead of the
    // template's.
    std::string whereOf(const PendingRefs& p) const {
        return p.object->path() + " [" + std::string(p.component->typeName()) + "]";
    }

    std::shared_ptr<Object> buildFromTemplate(const json& node, const std::string& where,
                                              int depth) {
        const auto& pathJson = node["template"];
        if (!pathJson.is_string() || !resources_) {
            context_.log().error(where + ": \"template\" must be a resource path");
            return nullptr;
        }
        const std::string path = pathJson.get<std::string>();
        auto nested = resources_->objectTemplate(path);
        if (!nested) {
            context_.log().error(where + ": template not found: " + path);
            return nullptr;
        }
        // The nested template's own path becomes `where`, so errors in its content are logged
        // under the template that contains them.
        return build(nested->tree, nested->path, depth + 1);
    }

    void applyObjectFields(Object& object, const json& node, const std::string& where) {
        // Looks up a key and checks its kind with the given json member function. An absent key
        // gives null silently, while a wrong kind is logged first; either way the object keeps its
        // current value.
        auto field = [&](const char* name, bool (json::*isRightKind)() const) -> const json* {
            const auto it = node.find(name);
            if (it == node.end()) return nullptr;
            if (((*it).*isRightKind)()) return &*it;
            context_.log().error(where + ": object field " + name +
                                 " has a value of the wrong kind (ignored)");
            return nullptr;
        };
        if (const json* name = field("name", &json::is_string)) object.setName(*name);
        if (const json* tag = field("tag", &json::is_string)) object.setTag(*tag);
        if (const json* active = field("active", &json::is_boolean)) object.setActive(*active);
        Transform& t = object.transform();
        if (auto it = node.find("rect"); it != node.end()) {
            if (!it->is_object()) {
                context_.log().error(where + ": \"rect\" must be an object");
            } else {
                t.makeRect();
                // Starts from the current layout, so that a node can change one part of a
                // template's rect. An absent key yields a null JSON value, which readVec()
                // refuses, and that part stays as it was.
                RectLayout l = t.layout();
                float v[2];
                if (readVec(it->value("anchorMin", json()), v, 2)) l.anchorMin = {v[0], v[1]};
                if (readVec(it->value("anchorMax", json()), v, 2)) l.anchorMax = {v[0], v[1]};
                if (readVec(it->value("pivot", json()), v, 2)) l.pivot = {v[0], v[1]};
                if (readVec(it->value("anchoredPosition", json()), v, 2))
                    l.anchoredPosition = {v[0], v[1]};
                if (readVec(it->value("size", json()), v, 2)) l.sizeDelta = {v[0], v[1]};
                t.setLayout(l);
            }
        }
        float p[3] = {0, 0, 0};
        if (auto it = node.find("position");
            it != node.end() && (readVec(*it, p, 3) || readVec(*it, p, 2))) {
            // Asked after "rect" has been handled, since that or the template may have made this a
            // rect object. With [10, 20, 5] a rect object keeps its x and y and takes z 5, while
            // another object takes all three.
            if (t.isRect()) {
                Vec3 current = t.localPosition();
                t.setLocalPosition({current.x, current.y, p[2]});
                context_.log().warning(
                    where +
                    ": \"position\" of a rect object sets only z; use rect.anchoredPosition");
            } else {
                t.setLocalPosition({p[0], p[1], p[2]});
            }
        }
        if (auto it = node.find("rotation"); it != node.end() && it->is_number())
            t.setLocalRotation(*it);
        // Starts at 1 so that a two-number scale such as [2, 3] leaves z at 1; a 0 here would
        // flatten the object.
        float s[3] = {1, 1, 1};
        if (auto it = node.find("scale");
            it != node.end() && (readVec(*it, s, 3) || readVec(*it, s, 2)))
            t.setLocalScale({s[0], s[1], s[2]});
    }

    void addOrUpdateComponent(Object& object, const json& node, const std::string& where) {
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
            context_.log().error(where + ": a component needs a \"type\"");
            return;
        }
        const std::string type = node["type"].get<std::string>();
        std::shared_ptr<Component> component;
        // A component of the same type, from the template or from earlier in the same list, is
        // updated instead of added. Naming a type twice therefore gives one component, with the
        // later values on top.
        for (const auto& existing : object.components()) {
            if (existing->typeName() == type) component = existing;
        }
        if (!component) {
            component = context_.registry().create(type);
            if (!component) {
                context_.log().error(where + ": unknown component type " + type + " on " +
                                     object.name() + " (left out)");
                return;
            }
            object.attach(component);  // detached tree: no hooks yet
        }
        if (auto it = node.find("enabled"); it != node.end() && it->is_boolean())
            component->setEnabled(*it);
        const std::string place = where + " " + object.name() + " [" + type + "]";
        JsonFieldReader reader(node, object, resources_, context_.log(), false, place);
        component->visitFields(reader);
        // Queued even if the node holds no references: which fields are references shows only when
        // visitFields() calls the reader.
        pending_.push_back({component, node, &object});
    }

    Context& context_;
    Resources* resources_;
    std::vector<PendingRefs> pending_;
};

Object* attachBuilt(Context& context, std::shared_ptr<Object> built, Object* parent) {
    Object& ref = *built;
    if (parent) {
        ref.setParent(parent);
    } else {
        context.scenes().addRoot(built);
        // Activated only after joining the scene's roots, and only when active. With a parent,
        // setParent() is the only call made here.
        if (ref.activeInHierarchy()) Lifecycle::activateTree(ref);
    }
    return &ref;
}

}  // namespace

// References are resolved before the tree is attached, so code that runs on activation finds them
// set. If the tree cannot be built the result is null and nothing has been attached.
Object* instantiateTemplate(Context& context, const Template& objectTemplate, Object* parent) {
    TreeBuilder builder(context);
    auto built = builder.build(objectTemplate.tree, objectTemplate.path);
    if (!built) return nullptr;
    builder.finish();
    return attachBuilt(context, std::move(built), parent);
}

// Finds the template by path and passes it to the overload above. A missing one is reported
// through Resources when the context has it, else straight to the log, and gives null.
Object* instantiateTemplate(Context& context, const std::string& path, Object* parent) {
    auto* resources = context.findSingle<Resources>();
    auto found = resources ? resources->objectTemplate(path) : nullptr;
    if (!found) {
        if (resources) {
            resources->reportMissingTemplate(path);
        } else {
            context.log().error("Template not found: " + path);
        }
        return nullptr;
    }
    return instantiateTemplate(context, *found, parent);
}

void buildScene(Context& context, const Template& scene) {
    auto roots = scene.tree.find("roots");
    if (roots == scene.tree.end() || !roots->is_array()) {
        context.log().error(scene.path + ": a scene needs a \"roots\" list");
        return;
    }
    // Build every root first so that creation hooks see the whole scene.
    TreeBuilder builder(context);
    // Owns the detached roots while the builder's pending entries hold plain pointers into them.
    std::vector<std::shared_ptr<Object>> built;
    for (const auto& node : *roots) {
        if (!node.is_object()) continue;
        // A root that fails to build is left out, and the others still make up the scene.
        if (auto object = builder.build(node, scene.path)) built.push_back(std::move(object));
    }
    builder.finish();
    // Two loops, not one: every root is in the scene before the first is activated. Each root's
    // active state is read just before its own turn, so a change made while an earlier root was
    // activated counts.
    for (auto& object : built) context.scenes().addRoot(object);
    for (auto& object : built) {
        if (object->activeInHierarchy()) Lifecycle::activateTree(*object);
    }
}

}  // namespace engine
