#pragma once
// The render step of the frame (stage 9) and the captures made outside it.
//
// A frame: cameras with a target texture draw into their targets; then the
// screen is cleared to black and every other enabled camera, lowest depth
// first, clears as its clearFlags say and draws the world; then the
// screen-space roots (overlay canvases) are drawn on top, ordered by
// sortOrder and then scene order; then the frame is presented.
//
// Drawing the world walks the scene roots depth first, children in order,
// skipping inactive objects, and calls draw() on every enabled Drawable
// with its object's space mapped to screen pixels, so later siblings cover
// earlier ones. beginChildren/endChildren bracket each object's children.
// A subtree whose root carries a ScreenSpaceRoot is never part of a world;
// it is drawn with its own toScreen() (nested roots inside it draw in place).

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace engine {

class Camera;
class Context;
class Object;
class RenderBackend;
class RenderTarget;
class ScreenSpaceRoot;

class RenderSystem {
  public:
    RenderSystem(Context& context, RenderBackend& backend);

    RenderBackend& backend() { return *backend_; }
    void setBackend(RenderBackend& backend) { backend_ = &backend; }
    Vec2 screenSize() const;

    // The whole frame, presented.
    void renderFrame();
    // One camera (its world and the canvases in front of it) into `target`,
    // read back into target.bitmap(). The camera's own target is left alone.
    void renderCameraInto(Camera& camera, RenderTarget& target);
    // The frame as last presented, rows from the top, opaque.
    Bitmap readPixels();

  private:
    struct ScreenRoot {
        Object* object;
        ScreenSpaceRoot* root;
    };

    std::vector<ScreenRoot> collectScreenRoots() const;
    void drawScreen(const std::vector<ScreenRoot>& roots);
    void drawCamera(Camera& camera, const std::vector<ScreenRoot>& roots);
    void drawSubtree(Object& object, const Affine2& objectToScreen, bool skipScreenRoots);
    void drawScreenRoot(const ScreenRoot& root);
    void clearFor(const Camera& camera, bool offscreen);

    Context& context_;
    RenderBackend* backend_;
};

// Makes the context's RenderSystem drawing through `backend`, which must
// outlive the context's frames, or switches the one there to it.
RenderSystem& attachRenderBackend(Context& context, RenderBackend& backend);

// A capture through the context's render step: `camera` into `target`.
// Logs an error and leaves the target as it is when no render step is installed.
void renderCameraInto(Camera& camera, RenderTarget& target);

}  // namespace engine
