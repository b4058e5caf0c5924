#pragma once
// A context with an emitter on a fresh object; most tests shape their own
// settings and run frames of 1/60 s.

#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/fx/install.h"
#include "engine/fx/particle_emitter.h"

namespace engine::testing {

constexpr double kFrame = 1.0 / 60.0;

class FxTest : public ::testing::Test {
  protected:
    FxTest() {
        context.log().setEchoToStderr(false);
        fx::install(context);
    }
    // An emitter that is not yet playing, with `settings`.
    ParticleEmitter& makeEmitter(Object& object, const ParticleSettings& settings) {
        object.setActive(false);
        auto& emitter = object.addComponent<ParticleEmitter>();
        emitter.settings() = settings;
        object.setActive(true);
        return emitter;
    }
    // Long-lived particles: what is alive is what was emitted.
    static ParticleSettings counting(float rate, int burst = 0) {
        ParticleSettings s;
        s.rateOverTime = rate;
        s.burstCount = burst;
        s.startLifetime = {100, 100};
        s.duration = 1;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }

    Context context;
    Object& fx = Object::createRoot(context, "Fx");
};

}  // namespace engine::testing
