#pragma once
// One frame, in this order:
//   1. Input        sample input (touch phases, mouse buttons, keys)
//   2. Start        behaviours not yet started, in creation order; those
//                   created during the pass start later in the same pass
//   3. Physics      fixed steps of 0.02 s owed by the scaled clock:
//                   fixedUpdate hooks, then contacts and their hooks
//   4. UiEvents     press, release, click from the pointer
//   5. Update       per-frame hooks
//   6. Coroutines   next-frame, seconds and condition waits
//   7. Late         tweens, then late per-frame hooks
//   8. Destroy      deferred destruction
//   9. Render       all cameras and canvases, present
//  10. EndOfFrame   coroutines waiting for the end of the frame
//  11. SceneLoad    a pending scene load
// Modules above the core (input, physics, UI, tweens, render) plug into the
// stages through FrameHooks.

#include <functional>
#include <vector>

namespace engine {

enum class FrameStage {
    Idle,
    Input,
    Start,
    Physics,
    UiEvents,
    Update,
    Coroutines,
    Late,
    Destroy,
    Render,
    EndOfFrame,
    SceneLoad
};

struct FrameHooks {
    using Hook = std::function<void()>;
    std::vector<Hook> input;           // stage 1
    std::vector<Hook> physicsStep;     // stage 3, after each step's fixedUpdate hooks
    std::vector<Hook> uiEvents;        // stage 4
    std::vector<Hook> tweens;          // stage 7, before lateUpdate
    std::vector<Hook> render;          // stage 9
    std::vector<Hook> afterSceneLoad;  // stage 11, after a load happened
};

}  // namespace engine
