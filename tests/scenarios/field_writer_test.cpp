// The inspector view of a component: every kind of field as JSON.

#include <gtest/gtest.h>

#include "app/json_field_writer.h"
#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine {

// The values leave a gap on purpose: 7 shows that a name is found by value and not by position,
// and the numbers between have no name.
enum class Mood { Happy = 0, Sleepy = 7 };

// Must stand in this namespace and ahead of Everything, whose visitFields hands Mood values to the
// visitor.
template <>
struct EnumNames<Mood> {
    static const EnumInfo& info() {
        static const EnumInfo names{{{"Happy", 0}, {"Sleepy", 7}}};
        return names;
    }
};

namespace testing {
namespace {

// The initial values double as test data: the test sets just the references and expects the rest
// as written here.
class Everything : public Behaviour {
    ENGINE_COMPONENT(Everything)
  public:
    bool flag = true;
    int count = -3;
    float ratio = 0.1f;
    std::string label = "住房";
    Vec2 size{1.5f, 2};
    Vec3 offset{0, -1, 0.25f};
    Color tint{1, 0.5f, 0, 1};
    std::vector<std::string> names{"a", "b"};
    Mood mood = Mood::Sleepy;
    // 3 has no name in EnumNames<Mood>, so it is expected as the bare number 3.
    Mood broken = static_cast<Mood>(3);
    Handle<Object> target;
    // Never set, like clip below: an empty reference is written as null and its key stays.
    Handle<Object> gone;
    std::vector<Handle<Object>> list;
    ComponentRef<Everything> other;
    SpriteRef sprite;
    ClipRef clip;
    TemplateRef prefab;

    // The order of these calls decides the order of the keys in the JSON, which the test compares
    // with its own list.
    void visitFields(FieldVisitor& v) override {
        v.visit("flag", flag);
        v.visit("count", count);
        v.visit("ratio", ratio);
        v.visit("label", label);
        v.visit("size", size);
        v.visit("offset", offset);
        v.visit("tint", tint);
        v.visit("names", names);
        v.visit("mood", mood);
        v.visit("broken", broken);
        v.visit("target", target);
        v.visit("gone", gone);
        v.visit("list", list);
        v.visit("other", other);
        v.visit("sprite", sprite);
        v.visit("clip", clip);
        v.visit("prefab", prefab);
    }
};

TEST(JsonFieldWriter, EveryKindOfFieldInDeclarationOrder) {
    Context context;
    Object& root = Object::createRoot(context, "Root");
    Object& child = root.createChild("Child");
    auto& e = root.addComponent<Everything>();
    auto& onChild = child.addComponent<Everything>();
    e.target = child.handle();
    // One live handle and one empty one: the empty one must keep its place in the array as null,
    // not be dropped.
    e.list = {child.handle(), Handle<Object>()};
    // A reference to a component is written as the path of the object that carries it, so this
    // gives "Root/Child" just as target does.
    e.other = &onChild;
    auto sprite = std::make_shared<Sprite>();
    sprite->path = "Sprite/水/单水";
    e.sprite = sprite;
    auto prefab = std::make_shared<Template>();
    prefab->path = "Prefab/Game/1x1/住房";
    e.prefab = prefab;

    app::JsonFieldWriter writer;
    e.visitFields(writer);
    // nlohmann compares numbers by value across integer and floating types, so the 2 here equals a
    // stored 2.0.
    const nlohmann::ordered_json expected = {
        {"flag", true},
        {"count", -3},
        {"ratio", 0.1},
        {"label", "住房"},
        {"size", {{"x", 1.5}, {"y", 2}}},
        {"offset", {{"x", 0}, {"y", -1}, {"z", 0.25}}},
        {"tint", {{"r", 1}, {"g", 0.5}, {"b", 0}, {"a", 1}}},
        {"names", {"a", "b"}},
        {"mood", "Sleepy"},
        {"broken", 3},
        {"target", "Root/Child"},
        {"gone", nullptr},
        {"list", {"Root/Child", nullptr}},
        {"other", "Root/Child"},
        {"sprite", "Sprite/水/单水"},
        {"clip", nullptr},
        {"prefab", "Prefab/Game/1x1/住房"},
    };
    EXPECT_EQ(writer.fields(), expected);
    std::vector<std::string> order;
    for (const auto& [key, value] : writer.fields().items()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"flag", "count", "ratio", "label", "size", "offset",
                                               "tint", "names", "mood", "broken", "target", "gone",
                                               "list", "other", "sprite", "clip", "prefab"}));
    EXPECT_EQ(writer.spritePath(), "Sprite/水/单水");
    // The label is a string field, yet it does not count as the component's text.
    EXPECT_FALSE(writer.text());
}

// JSON numbers are held as double, so a float passed straight in would print 0.1f as
// 0.10000000149011612. shortestFloat gives the number with the fewest digits that still reads back
// as the same float, such as 0.33333334 for a third.
TEST(JsonFieldWriter, FloatsKeepTheirShortestForm) {
    EXPECT_EQ(nlohmann::json(app::shortestFloat(0.1f)).dump(), "0.1");
    EXPECT_EQ(nlohmann::json(app::shortestFloat(1.0f / 3)).dump(), "0.33333334");
    EXPECT_EQ(nlohmann::json(app::shortestFloat(-2.5e-7f)).dump(), "-2.5e-07");
}

}  // namespace
}  // namespace testing
}  // namespace engine
