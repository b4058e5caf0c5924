#pragma once
// A context with the tween step installed and one object to tween.

#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/tween/install.h"
#include "engine/tween/tween_manager.h"

namespace engine::testing {

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
  protected:
    TweenTest() {
        context.log().setEchoToStderr(false);
        tween::install(context);
    }
    TweenManager& tweens() { return context.single<TweenManager>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }

    Context context;
    Object& box = Object::createRoot(context, "Box");
};

}  // namespace engine::testing
