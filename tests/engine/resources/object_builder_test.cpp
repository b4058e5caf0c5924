// Templates and scenes into objects: fields by name, enumerations by value
// name, references by relative path, nested templates with overrides.

#include "engine/resources/object_builder.h"

#include <gtest/gtest.h>

#include "asset_folder.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/resources/install.h"
#include "engine/resources/resources.h"

namespace engine {

// JSON may give a value by name or by number. Only 0, 1 and 2 exist, which is why 57 is refused
// further down, and one name is not ASCII so that such names are covered too.
enum class Mood { calm = 0, happy = 1, 雀跃 = 2 };
template <>
struct EnumNames<Mood> {
    // The table is built on the first call and kept for the life of the program, so the returned
    // reference stays valid.
    static const EnumInfo& info() {
        static const EnumInfo names{{{"calm", 0}, {"happy", 1}, {"雀跃", 2}}};
        return names;
    }
};

namespace testing {
namespace {

// A component with one field for each kind of value a template can set. The defaults matter: the
// bad-input test compares against them to see that a refused value changed nothing.
class Sample : public Behaviour {
    ENGINE_COMPONENT(Sample)
  public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec2 offset;
    Color tint;
    Mood mood = Mood::calm;
    Handle<Object> target;
    // Written in JSON as the path of an object, like `target`, but it resolves to the `Sample` on
    // that object.
    ComponentRef<Sample> other;
    std::vector<Handle<Object>> list;
    SpriteRef picture;
    TemplateRef spawn;
    // Left out of `visitFields`, so no template can set it; whatever it holds was put there by
    // `awake`.
    std::string targetNameSeenInAwake;

    // The strings are the keys looked up in a component's JSON, so renaming one here means
    // renaming it in the templates below.
    void visitFields(FieldVisitor& v) override {
        v.visit("count", count);
        v.visit("speed", speed);
        v.visit("flag", flag);
        v.visit("label", label);
        v.visit("offset", offset);
        v.visit("tint", tint);
        v.visit("mood", mood);
        v.visit("target", target);
        v.visit("other", other);
        v.visit("list", list);
        v.visit("picture", picture);
        v.visit("spawn", spawn);
    }
    // Records whether the reference was already resolved when the hook ran. Had `awake` come too
    // early, this would hold "none".
    void awake() override { targetNameSeenInAwake = target ? target->name() : "none"; }
};

// The folder is declared before the context that reads from it, so the context is destroyed first,
// while the files still exist.
class ObjectBuilderTest : public ::testing::Test {
  protected:
    AssetFolder folder;
    Context context;
    void SetUp() override {
        context.log().setEchoToStderr(false);
        // A type has to be registered before a template that names it is built; otherwise the
        // component is logged as unknown and left out.
        context.registry().add<Sample>();
        resources::install(context, folder.root());
    }
};

TEST_F(ObjectBuilderTest, BuildsFieldsAndResolvesReferencesBeforeCreationHooks) {
    folder.writePng("Sprite/p.png", 2, 2, [](int, int) { return 255; });
    folder.write("Prefab/spawned.json", R"({"name": "Spawned"})");
    // Reference paths start at the object that holds the component. From House, "Roof/Chimney"
    // goes down two levels and "." is House itself; from Roof, ".." is House.
    folder.write("Prefab/house.json", R"({
      "name": "House", "tag": "Building", "position": [1, 2, 0], "scale": [2, 2, 1],
      "components": [{"type": "Sample", "count": 3, "speed": 1.5, "flag": true, "label": "住房",
                      "offset": [4, 5], "tint": "#FF000080", "mood": "雀跃",
                      "target": "Roof/Chimney", "other": "Roof", "list": [".", "Roof"],
                      "picture": "Sprite/p", "spawn": "Prefab/spawned"}],
      "children": [{"name": "Roof", "components": [{"type": "Sample", "target": "..", "mood": 1}],
                    "children": [{"name": "Chimney", "active": false}]}]
    })");
    Object* house = instantiateTemplate(context, "Prefab/house", nullptr);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->tag(), "Building");
    EXPECT_EQ(house->transform().localPosition(), (Vec3{1, 2, 0}));
    auto* s = house->getComponent<Sample>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count, 3);
    EXPECT_FLOAT_EQ(s->speed, 1.5f);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->label, "住房");
    EXPECT_EQ(s->offset, (Vec2{4, 5}));
    EXPECT_FLOAT_EQ(s->tint.r, 1);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s->mood, Mood::雀跃);
    // Chimney is inactive, and the reference has to reach it all the same.
    EXPECT_EQ(s->target.get(), house->find("Roof/Chimney"));
    EXPECT_EQ(s->other.get(), house->find("Roof")->getComponent<Sample>());
    ASSERT_EQ(s->list.size(), 2u);
    EXPECT_EQ(s->list[0].get(), house);
    ASSERT_TRUE(s->picture);
    EXPECT_EQ(s->picture->path, "Sprite/p");
    ASSERT_TRUE(s->spawn);
    // House's `awake` saw a child that comes later in the JSON, so references are filled in after
    // the whole tree exists and before the hooks run.
    EXPECT_EQ(s->targetNameSeenInAwake, "Chimney");
    auto* roof = house->find("Roof")->getComponent<Sample>();
    // Roof gives its mood as the number 1 and House by name; both forms must work.
    EXPECT_EQ(roof->mood, Mood::happy);
    EXPECT_EQ(roof->targetNameSeenInAwake, "House");
    // The template is valid throughout, so any line in the log would mean that some field or path
    // was not accepted.
    EXPECT_TRUE(context.log().recent().empty());
}

// The scene places a template and changes parts of it. What the scene names must win, and what it
// leaves out must keep the template's value.
TEST_F(ObjectBuilderTest, NestedTemplateTakesOverrides) {
    folder.write("Prefab/button.json", R"({"name": "Button", "rect": {"size": [10, 10]},
        "components": [{"type": "Sample", "count": 1, "label": "base"}]})");
    folder.write("Scenes/Start.json", R"({"roots": [
        {"name": "Canvas", "rect": {"size": [200, 100]}, "children": [
          {"template": "Prefab/button", "name": "start", "active": false,
           "rect": {"anchoredPosition": [5, 6]},
           "components": [{"type": "Sample", "count": 7}]}]}]})");
    ASSERT_TRUE(context.scenes().loadSceneNow("Start"));
    Object* start = context.scenes().find("Canvas/start");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->activeSelf());
    EXPECT_EQ(start->transform().anchoredPosition(), (Vec2{5, 6}));
    // The scene's `rect` sets only the position. The size of 10 by 10 comes from the template, so
    // the two are merged key by key and not replaced as a whole.
    EXPECT_EQ(start->transform().sizeDelta(), (Vec2{10, 10}));
    // A component of the same type in the override changes the existing one. If it were added
    // instead, there would be two here.
    ASSERT_EQ(start->getComponents<Sample>().size(), 1u);
    EXPECT_EQ(start->getComponent<Sample>()->count, 7);
    EXPECT_EQ(start->getComponent<Sample>()->label, "base");
}

// One bad value must cost no more than itself: the object is still built, the log says what was
// wrong, and the field keeps its default.
TEST_F(ObjectBuilderTest, BadInputIsLoggedAndLeftOut) {
    struct Case {
        const char* name;
        const char* json;
        const char* logPart;
    };
    // The numbers sit at the edges of a 32-bit int. 4294967296 is 2 to the 32nd and would wrap to
    // 0, the same as the default, so only the log line tells a refusal from a wrap; -2147483649 is
    // one below the smallest int.
    const Case cases[] = {
        {"unknown type", R"({"components": [{"type": "Nope"}]})", "unknown component type Nope"},
        {"wrong kind", R"({"components": [{"type": "Sample", "count": "three"}]})", "wrong kind"},
        {"bad enum", R"({"components": [{"type": "Sample", "mood": "grumpy"}]})", "wrong kind"},
        {"name not a text", R"({"name": 5})", "object field name has a value of the wrong kind"},
        {"tag not a text", R"({"tag": ["a"]})", "object field tag has a value of the wrong kind"},
        {"active not a flag", R"({"active": 1})",
         "object field active has a value of the wrong kind"},
        {"count beyond an int", R"({"components": [{"type": "Sample", "count": 4294967296}]})",
         "wrong kind"},
        {"count far beyond an int", R"({"components": [{"type": "Sample", "count": 1e300}]})",
         "wrong kind"},
        {"count below an int", R"({"components": [{"type": "Sample", "count": -2147483649}]})",
         "wrong kind"},
        {"enum value it lacks", R"({"components": [{"type": "Sample", "mood": 57}]})",
         "wrong kind"},
        {"dangling ref", R"({"components": [{"type": "Sample", "target": "Nowhere"}]})",
         "names no object"},
        {"missing nested", R"({"children": [{"template": "Prefab/none"}]})", "template not found"},
    };
    for (const auto& c : cases) {
        folder.write("Prefab/case.json", c.json);
        // Each case rewrites the same file, so it needs a context that has not loaded that path
        // before and whose log is still empty.
        Context fresh;
        fresh.log().setEchoToStderr(false);
        fresh.registry().add<Sample>();
        resources::install(fresh, folder.root());
        Object* built = instantiateTemplate(fresh, "Prefab/case", nullptr);
        EXPECT_NE(built, nullptr) << c.name;
        bool logged = false;
        for (const auto& line : fresh.log().recent())
            logged |= line.text.find(c.logPart) != std::string::npos;
        EXPECT_TRUE(logged) << c.name;
        // Several cases have no `Sample`, or name a type that doesn't exist, so the field checks
        // apply only where the component was built.
        if (auto* sample = built ? built->getComponent<Sample>() : nullptr) {
            EXPECT_EQ(sample->count, 0) << c.name << ": a bad value leaves the field as it was";
            EXPECT_EQ(sample->mood, Mood::calm) << c.name;
        }
    }
}

TEST_F(ObjectBuilderTest, MissingSceneOrTemplateIsNone) {
    EXPECT_EQ(instantiateTemplate(context, "Prefab/none", nullptr), nullptr);
    EXPECT_FALSE(context.scenes().loadSceneNow("Nowhere"));
}

}  // namespace
}  // namespace testing
}  // namespace engine
