// Deep copy of live trees: fields copied, references inside the tree remapped,
// hooks run in tree order.

#include "engine/core/instantiate.h"

#include <gtest/gtest.h>

#include "probe.h"

namespace engine::testing {
namespace {

// Copies object trees with instantiate and compares the copy with its source. SetUp registers
// Probe, because a component type missing from the registry is left out of the copy. Probe's label
// and target pass through its visitFields, which lets the tests follow both a plain value and an
// object handle. The hook order is read from the journal that the probes write to the shared
// context.
class InstantiateTest : public ::testing::Test {
  protected:
    Context context;
    void SetUp() override { context.registry().add<Probe>(); }
};

TEST_F(InstantiateTest, CopiesTreeAndRemapsInternalReferences) {
    Object& outside = Object::createRoot(context, "Outside");
    Object& source = Object::createRoot(context, "House");
    source.transform().setLocalPosition({1, 2, 0});
    source.transform().setLocalScale({2, 2, 1});
    Object& roof = source.createChild("Roof");
    Object& hidden = source.createChild("Hidden");
    hidden.setActive(false);
    auto& p = addProbe(source, "src");
    // This handle points inside the copied tree, so the copy must refer to its own Roof; the one
    // set on q below points outside and must keep its object.
    p.target = roof.handle();
    auto& q = addProbe(roof, "roof");
    q.target = outside.handle();

    Object& parent = Object::createRoot(context, "Parent");
    parent.transform().setLocalPosition({100, 0, 0});
    Object& copy = instantiate(source, &parent);

    EXPECT_EQ(copy.name(), "House");
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_FLOAT_EQ(copy.transform().localPosition().x, 1);
    // The local x of 1 is kept under a parent at x = 100, which gives 101 in the world.
    EXPECT_FLOAT_EQ(copy.transform().position().x, 101);
    EXPECT_FLOAT_EQ(copy.transform().localScale().x, 2);
    ASSERT_EQ(copy.childCount(), 2u);
    // Children keep their order, so index 1 is the copy of Hidden, with its own inactive flag.
    EXPECT_FALSE(copy.child(1)->activeSelf());
    auto* copiedProbe = copy.getComponent<Probe>();
    ASSERT_NE(copiedProbe, nullptr);
    EXPECT_EQ(copiedProbe->label, "src");
    EXPECT_EQ(copiedProbe->target.get(), copy.find("Roof"));
    EXPECT_NE(copiedProbe->target.get(), &roof);
    EXPECT_EQ(copy.find("Roof")->getComponent<Probe>()->target.get(), &outside);
}

TEST_F(InstantiateTest, CreationHooksRunAtOnceInTreeOrderAndStartIsQueued) {
    Object& source = Object::createRoot(context, "S");
    // Switched off before the probes are added, so that the source itself writes nothing and each
    // journal line below comes from the copy.
    source.setActive(false);
    addProbe(source, "parent");
    addProbe(source.createChild("C"), "child");
    EXPECT_TRUE(context.single<Journal>().lines.empty());
    Object& copy = instantiate(source, nullptr);
    EXPECT_TRUE(context.single<Journal>().lines.empty())
        << "copy of an inactive source stays inactive";
    copy.setActive(true);
    EXPECT_EQ(context.single<Journal>().lines,
              (std::vector<std::string>{"f0 parent awake", "f0 parent enable", "f0 child awake",
                                        "f0 child enable"}));
    // Awake and enable ran at frame count 0, but start waits for this first frame and is journaled
    // as f1.
    context.runFrame(kFrame);
    EXPECT_EQ(context.single<Journal>().with("start"),
              (std::vector<std::string>{"f1 parent start", "f1 child start"}));
}

class Unregistered : public Component {
    ENGINE_COMPONENT(Unregistered)
};

TEST_F(InstantiateTest, UnregisteredComponentIsLeftOutWithALogLine) {
    Object& source = Object::createRoot(context, "S");
    source.addComponent<Unregistered>();
    Object& copy = instantiate(source, nullptr);
    EXPECT_EQ(copy.getComponent<Unregistered>(), nullptr);
    EXPECT_FALSE(context.log().recent().empty());
}

}  // namespace
}  // namespace engine::testing
