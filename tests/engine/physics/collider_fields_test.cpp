// Collider and rigidbody fields as templates set them: built from template
// JSON by type name, copied by instantiate, polygon points read from "x,y"
// texts with bad texts left out and logged.

#include <gtest/gtest.h>

#include "engine/core/instantiate.h"
#include "engine/physics/install.h"
#include "engine/resources/object_builder.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Sets the "points" texts of whatever it visits.
class PointTextWriter final : public FieldVisitor {
  public:
    explicit PointTextWriter(std::vector<std::string> texts) : texts_(std::move(texts)) {}
    void visit(std::string_view name, std::vector<std::string>& v) override {
        // Replaces the whole list, and leaves any other list of texts alone.
        if (name == "points") v = texts_;
    }
    // The empty overloads below leave the collider's remaining fields as they are, so a visit
    // changes the points and nothing else.
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, int&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, std::string&) override {}
    void visit(std::string_view, Vec2&) override {}
    void visit(std::string_view, Vec3&) override {}
    void visit(std::string_view, Color&) override {}
    void visitEnum(std::string_view, int&, const EnumInfo&) override {}
    void visit(std::string_view, Handle<Object>&) override {}
    void visit(std::string_view, std::vector<Handle<Object>>&) override {}
    void visit(std::string_view, ComponentRefBase&) override {}
    void visit(std::string_view, SpriteRef&) override {}
    void visit(std::string_view, ClipRef&) override {}
    void visit(std::string_view, TemplateRef&) override {}

  private:
    std::vector<std::string> texts_;
};

class ColliderFieldsTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // Makes the component types known by name, which building from a template depends on.
        physics::install(context);
        // Some tests provoke error lines on purpose. They stay off stderr but are still kept for
        // recent() and contains().
        context.log().setEchoToStderr(false);
    }
};

TEST_F(ColliderFieldsTest, TemplatesSetTheFieldsByName) {
    const Template pond{"Prefab/Test/pond", nlohmann::json::parse(R"({
        "name": "pond", "tag": "Water",
        "components": [
            {"type": "Rigidbody", "bodyType": "Kinematic", "simulated": true},
            {"type": "PolygonCollider", "isTrigger": true, "offset": [1, 0],
             "points": ["0,0", "2,0", "2,2", "0,2"]},
            {"type": "CircleCollider", "radius": 0.25, "enabled": false},
            {"type": "BoxCollider", "size": [3, 1], "offset": [0, -2]}
        ]})")};
    Object* o = instantiateTemplate(context, pond, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getComponent<Rigidbody>()->bodyType, BodyType::Kinematic);
    const auto* poly = o->getComponent<PolygonCollider>();
    EXPECT_TRUE(poly->isTrigger);
    EXPECT_EQ(poly->offset, (Vec2{1, 0}));
    EXPECT_EQ(poly->points(), (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    // getComponent also finds disabled components, so the circle exists here and is merely
    // switched off.
    EXPECT_FALSE(o->getComponent<CircleCollider>()->enabled());
    EXPECT_FLOAT_EQ(o->getComponent<CircleCollider>()->radius, 0.25f);
    EXPECT_EQ(o->getComponent<BoxCollider>()->size, (Vec2{3, 1}));
    EXPECT_TRUE(context.log().recent().empty());
    // The offset of (1, 0) moves the polygon to x 1..3, y 0..2. Without it the shape would end at
    // x = 2 and miss this point.
    EXPECT_EQ(names(world.overlapPointAll({2.5f, 1})), (std::vector<std::string>{"pond"}));
    // The box of 3 by 1 around (0, -2) covers x -1.5..1.5 and y -2.5..-1.5, so this point is just
    // inside its lower right corner.
    EXPECT_EQ(names(world.overlapPointAll({1.4f, -2.4f})), (std::vector<std::string>{"pond"}));
    // About 0.14 from the circle's centre, inside its radius of 0.25, and outside both other
    // shapes. A hit could only come from the disabled circle.
    EXPECT_TRUE(world.overlapPointAll({0.1f, 0.1f}).empty()) << "the circle is disabled";
}

TEST_F(ColliderFieldsTest, InstantiateCopiesEveryField) {
    Object& source = Object::createRoot(context, "animal");
    source.setTag("Animal");
    auto& rb = source.addComponent<Rigidbody>();
    rb.bodyType = BodyType::Kinematic;
    rb.simulated = false;
    auto& box = source.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.offset = {0.25f, -0.5f};
    box.size = {3, 4};
    source.addComponent<CircleCollider>().radius = 1.5f;
    source.addComponent<PolygonCollider>().setPoints({{0, 0}, {2, 0}, {1, 1.5f}});

    // The source has one component of each type with its fields set by hand, so a field left out
    // of the copy shows as a mismatch below.
    Object& copy = instantiate(source, nullptr);
    ASSERT_NE(copy.getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(copy.getComponent<Rigidbody>()->bodyType, BodyType::Kinematic);
    EXPECT_FALSE(copy.getComponent<Rigidbody>()->simulated);
    const auto* copiedBox = copy.getComponent<BoxCollider>();
    EXPECT_TRUE(copiedBox->isTrigger);
    EXPECT_EQ(copiedBox->offset, (Vec2{0.25f, -0.5f}));
    EXPECT_EQ(copiedBox->size, (Vec2{3, 4}));
    EXPECT_FLOAT_EQ(copy.getComponent<CircleCollider>()->radius, 1.5f);
    EXPECT_EQ(copy.getComponent<PolygonCollider>()->points(),
              (std::vector<Vec2>{{0, 0}, {2, 0}, {1, 1.5f}}));
    EXPECT_EQ(copy.tag(), "Animal");
    EXPECT_TRUE(context.log().recent().empty());
}

TEST_F(ColliderFieldsTest, PointTextsRoundTripAndBadOnesAreLeftOutWithALogLine) {
    // Formatting must keep enough digits to read back the same float. Six significant digits would
    // turn 123456.7 into 123457, and 1e-7 would vanish with a fixed six decimals.
    for (Vec2 p : {Vec2{0, 0}, Vec2{-1.25f, 3}, Vec2{0.1f, 1e-7f}, Vec2{123456.7f, -0.3f}}) {
        Vec2 back;
        ASSERT_TRUE(PolygonCollider::parsePoint(PolygonCollider::formatPoint(p), back));
        EXPECT_EQ(back, p);
    }
    Object& o = Object::createRoot(context, "pond");
    auto& poly = o.addComponent<PolygonCollider>();
    // Four of the eight texts are good: spaces around the numbers are allowed, and a space may
    // stand in for the comma, as in "4 3". The bad ones have a word for a number, no second
    // number, a third number, and a NaN, which parses as a float but is no usable coordinate.
    PointTextWriter writer({"0,0", " 4 , 0 ", "4 3", "x,1", "1,", "1,2,3", "nan,1", "0,3"});
    // The collider offers its points to the visitor as texts and parses what the visitor leaves
    // there, so this takes the same form as the points of a template.
    poly.visitFields(writer);
    // Bad texts are skipped without a gap, and the good ones keep their order.
    EXPECT_EQ(poly.points(), (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    for (const char* bad : {"x,1", "1,", "1,2,3", "nan,1"}) {
        EXPECT_TRUE(context.log().contains(LogLevel::Error,
                                           "PolygonCollider on pond: point \"" + std::string(bad) +
                                               "\" is not two numbers x,y; left out"))
            << bad;
    }
    // Close to the corner (4, 3), which came from the text without a comma. The triangle of the
    // other three points would not reach it: 3.9 / 4 + 2.9 / 3 is more than 1.
    EXPECT_NE(world.overlapPoint({3.9f, 2.9f}), nullptr) << "the good points still make a shape";
}

TEST_F(ColliderFieldsTest, TemplatesNameTheTypesAndTheBodyTypes) {
    for (const char* type : {"BoxCollider", "CircleCollider", "PolygonCollider", "Rigidbody"}) {
        EXPECT_TRUE(context.registry().has(type)) << type;
    }
    // These names are the texts a template writes for bodyType, so renaming one breaks the
    // templates that use it.
    const EnumInfo& names = EnumNames<BodyType>::info();
    // Starts at -1 so that the comparison below depends on valueOf having written a result.
    int value = -1;
    ASSERT_TRUE(names.valueOf("Static", value));
    EXPECT_EQ(static_cast<BodyType>(value), BodyType::Static);
    EXPECT_EQ(*names.nameOf(static_cast<int>(BodyType::Kinematic)), "Kinematic");
}

}  // namespace
}  // namespace engine::testing
