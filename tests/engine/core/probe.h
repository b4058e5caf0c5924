#pragma once
// A behaviour that writes every hook it receives into the context's journal,
// and can run a test-supplied action from any hook. The tests read the
// journal to pin what runs in which frame, in which order.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine::testing {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    // Lines containing `part`.
    std::vector<std::string> with(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
};

class Probe : public Behaviour {
    ENGINE_COMPONENT(Probe)
  public:
    explicit Probe(std::string label_ = {}) : label(std::move(label_)) {}
    std::string label;
    bool recordFixed = false;  // physics steps are frequent; most tests leave them out
    Handle<Object> target;
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onLateUpdate;

    void visitFields(FieldVisitor& v) override {
        v.visit("label", label);
        v.visit("target", target);
    }

    void awake() override {
        note("awake");
        if (onAwake) onAwake(*this);
    }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override {
        note("late");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void fixedUpdate() override {
        if (recordFixed) note("fixed");
    }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onDestroy() override { note("destroy"); }

    void note(const std::string& hook) {
        context().single<Journal>().add("f" + std::to_string(context().clock().frameCount()) + " " +
                                        label + " " + hook);
    }
};

inline Probe& addProbe(Object& o, std::string label) {
    return o.addComponent<Probe>(std::move(label));
}

constexpr double kFrame = 1.0 / 60.0;

}  // namespace engine::testing
