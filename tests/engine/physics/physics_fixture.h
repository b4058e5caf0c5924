#pragma once
// The smallest scenes the physics tests need: a context with physics
// installed, helpers that place colliders and bodies, and a behaviour that
// writes every contact hook it receives into a journal, one line per hook
// ("s3 box enter mover": step 3, on the object box, the other collider's object).

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/install.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigidbody.h"

namespace engine::testing {

// Words joined by single spaces (built by appending: g++ 12 at -O3 warns
// falsely about chains of string additions).
inline std::string words(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

inline std::string stepName(long long step) {
    std::string out = "s";
    out += std::to_string(step);
    return out;
}

struct ContactJournal {
    std::vector<std::string> lines;
    std::vector<std::string> on(const std::string& object) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.find(words({"", object, ""})) != std::string::npos) out.push_back(l);
        }
        return out;
    }
};

class ContactLog : public Behaviour {
    ENGINE_COMPONENT(ContactLog)
  public:
    std::function<void(ContactLog&, Collider&)> onEnter;
    std::function<void(ContactLog&)> onFixed;

    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionStay(Collider& other) override { note("collide", other); }
    void fixedUpdate() override {
        if (onFixed) onFixed(*this);
    }

    void note(const std::string& hook, Collider& other) {
        context().single<ContactJournal>().lines.push_back(
            words({stepName(context().clock().frameCount()), object().name(), hook,
                   other.object().name()}));
    }
};

enum class Body { None, Dynamic, Kinematic, Static };

class PhysicsTest : public ::testing::Test {
  protected:
    static PhysicsWorld& installedWorld(Context& context) {
        physics::install(context);
        return context.single<PhysicsWorld>();
    }

    Context context;
    PhysicsWorld& world = installedWorld(context);

    // One frame of exactly one physics step; the step number is the frame count.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) context.runFrame(0.02);
    }
    std::vector<std::string>& journal() { return context.single<ContactJournal>().lines; }

    static void giveBody(Object& o, Body body) {
        if (body == Body::None) return;
        auto& rb = o.addComponent<Rigidbody>();
        rb.bodyType = body == Body::Dynamic     ? BodyType::Dynamic
                      : body == Body::Kinematic ? BodyType::Kinematic
                                                : BodyType::Static;
    }
    Object& boxAt(const std::string& name, Vec2 position, Vec2 size, bool trigger = false,
                  Body body = Body::None) {
        Object& o = Object::createRoot(context, name);
        o.transform().setLocalPosition(position);
        giveBody(o, body);
        auto& box = o.addComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }
    Object& circleAt(const std::string& name, Vec2 position, float radius, bool trigger = false,
                     Body body = Body::None) {
        Object& o = Object::createRoot(context, name);
        o.transform().setLocalPosition(position);
        giveBody(o, body);
        auto& circle = o.addComponent<CircleCollider>();
        circle.radius = radius;
        circle.isTrigger = trigger;
        return o;
    }
    static ContactLog& logOn(Object& o) { return o.addComponent<ContactLog>(); }
    static std::vector<std::string> names(const std::vector<Collider*>& hits) {
        std::vector<std::string> out;
        for (Collider* c : hits) out.push_back(c->object().name());
        return out;
    }
};

}  // namespace engine::testing
