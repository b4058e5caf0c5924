/*
 * Draws frames by walking the object trees and calling each enabled Drawable with the current
 * backend. Cameras with target textures are served first, then the screen. Both routes meet in
 * drawCamera, which uses drawSubtree for the world and drawScreenRoot for the canvases in front of
 * it. Screen-space roots are gathered beforehand into a sorted list, and the world pass skips
 * them. Transforms are multiplied on the way down, parent on the left.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_target.h"

namespace engine {

namespace {

// Objects with up to this many components have them cast to Drawable once per visit.
constexpr std::size_t kCastComponents = 8;
constexpr Color kScreenClear{0, 0, 0, 1};
constexpr Color kTransparent{0, 0, 0, 0};
// The alpha byte (the fourth) of an RGBA pixel read as a native word.
constexpr std::uint32_t kAlphaBits =
    std::endian::native == std::endian::little ? 0xff000000u : 0x000000ffu;

bool drawsToScreen(const Camera& camera) { return camera.targetTexture() == nullptr; }

// Lowest depth first, so later cameras paint over earlier ones; the stable sort keeps cameras of
// equal depth in the order allCameras gave.
std::vector<Camera*> camerasByDepth(Context& context) {
    auto cameras = Camera::allCameras(context);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

// The camera a root is drawn by, or null when it is an overlay.
Camera* ownerCamera(const ScreenSpaceRoot& root) {
    // An inactive or disabled camera counts as none, so its canvas is still shown, as an overlay.
    Camera* camera = root.camera();
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

// A screen shows no transparency. Whole words, so that the loop vectorises.
void makeOpaque(Bitmap& frame) {
    const std::size_t count = frame.pixels.size() / 4;
    std::uint8_t* bytes = frame.pixels.data();
    for (std::size_t i = 0; i < count; ++i) {
        // memcpy reads the word without alignment or aliasing trouble. On a little-endian machine
        // the bytes 10 20 30 40 (hex) read as 0x40302010, become 0xff302010 and go back as 10 20
        // 30 ff.
        std::uint32_t word;
        std::memcpy(&word, bytes + i * 4, 4);
        word |= kAlphaBits;
        std::memcpy(bytes + i * 4, &word, 4);
    }
}

// Children are visited in order, which gives the scene order that the later stable sort keeps for
// equal sortOrder. The walk stops at a root: those nested inside are drawn in place by
// drawSubtree, and listing them too would draw them twice.
void collectRoots(Object& object, std::vector<Object*>& out) {
    if (!object.activeSelf()) return;
    if (object.getComponent<ScreenSpaceRoot>()) {
        out.push_back(&object);
        return;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) collectRoots(*object.child(i), out);
}

}  // namespace

RenderSystem::RenderSystem(Context& context, RenderBackend& backend)
    : context_(context), backend_(&backend) {}

RenderSystem& attachRenderBackend(Context& context, RenderBackend& backend) {
    if (auto* existing = context.findSingle<RenderSystem>()) {
        existing->setBackend(backend);
        return *existing;
    }
    return context.setSingle(std::make_shared<RenderSystem>(context, backend));
}

Vec2 RenderSystem::screenSize() const { return backend_->screenSize(); }

std::vector<RenderSystem::ScreenRoot> RenderSystem::collectScreenRoots() const {
    std::vector<Object*> objects;
    for (Object* root : context_.scenes().roots()) collectRoots(*root, objects);
    std::vector<ScreenRoot> roots;
    for (Object* object : objects) {
        auto* root = object->getComponent<ScreenSpaceRoot>();
        // A disabled root is left out here, and the world pass skips it too because it checks only
        // for the component, so the whole subtree stays hidden.
        if (root->enabled()) roots.push_back({object, root});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const ScreenRoot& a, const ScreenRoot& b) {
        return a.root->sortOrder() < b.root->sortOrder();
    });
    return roots;
}

// Three passes over the components surround the recursion: draw and beginChildren before the
// children, endChildren after them. Only the children's active flags are tested, so callers must
// check the object they pass in.
void RenderSystem::drawSubtree(Object& object, const Affine2& objectToScreen,
                               bool skipScreenRoots) {
    // Most objects draw nothing themselves (anchors, containers, bodies): one
    // remembered lookup says so before any of their components is cast. The
    // others have their components cast once, not once per pass.
    const auto& components = object.components();
    std::array<Drawable*, kCastComponents> cast{};
    const bool draws = object.getComponent<Drawable>() != nullptr;
    const bool castOnce = draws && components.size() <= kCastComponents;
    if (castOnce) {
        for (std::size_t i = 0; i < components.size(); ++i)
            cast[i] = dynamic_cast<Drawable*>(components[i].get());
    }
    // Destroyed and enabled are asked again in every pass; only the cast is remembered. With more
    // components than the array holds, each call casts afresh.
    const auto drawableAt = [&](std::size_t i) -> Drawable* {
        if (!draws) return nullptr;
        Component& c = *components[i];
        if (c.isDestroyed() || !c.enabled()) return nullptr;
        return castOnce ? cast[i] : dynamic_cast<Drawable*>(&c);
    };
    const std::size_t count = draws ? components.size() : 0;
    for (std::size_t i = 0; i < count; ++i)
        if (Drawable* d = drawableAt(i)) d->draw(*backend_, objectToScreen);
    for (std::size_t i = 0; i < count; ++i)
        if (Drawable* d = drawableAt(i)) d->beginChildren(*backend_, objectToScreen);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        Object& child = *object.child(i);
        if (!child.activeSelf()) continue;
        if (skipScreenRoots && child.getComponent<ScreenSpaceRoot>()) continue;
        drawSubtree(child, objectToScreen * child.transform().localMatrix(), skipScreenRoots);
    }
    // Backwards, so the brackets nest: components A and B begin as A, B and end as B, A. Testing
    // before the decrement stops the unsigned index from wrapping.
    for (std::size_t i = count; i-- > 0;)
        if (Drawable* d = drawableAt(i)) d->endChildren(*backend_);
}

void RenderSystem::drawScreenRoot(const ScreenRoot& root) {
    drawSubtree(*root.object, root.root->toScreen(), false);
}

void RenderSystem::clearFor(const Camera& camera, bool offscreen) {
    // A skybox is cleared like a solid colour, with backgroundColor. With other flags a screen
    // camera keeps what earlier cameras drew.
    const bool solid = camera.clearFlags == CameraClearFlags::SolidColor ||
                       camera.clearFlags == CameraClearFlags::Skybox;
    if (solid) {
        backend_->clear(camera.backgroundColor);
    } else if (offscreen) {
        // A fresh offscreen image has no content of its own to keep.
        backend_->clear(kTransparent);
    }
}

void RenderSystem::drawCamera(Camera& camera, const std::vector<ScreenRoot>& roots) {
    const Affine2 worldToScreen = camera.worldToScreenMatrix();
    for (Object* root : context_.scenes().roots()) {
        if (!root->activeSelf() || root->getComponent<ScreenSpaceRoot>()) continue;
        drawSubtree(*root, worldToScreen * root->transform().localMatrix(), true);
    }
    for (const ScreenRoot& root : roots) {
        if (ownerCamera(*root.root) == &camera) drawScreenRoot(root);
    }
}

void RenderSystem::drawScreen(const std::vector<ScreenRoot>& roots) {
    backend_->clear(kScreenClear);
    for (Camera* camera : camerasByDepth(context_)) {
        if (!drawsToScreen(*camera)) continue;
        clearFor(*camera, false);
        drawCamera(*camera, roots);
    }
    // Roots owned by an enabled camera that draws into a texture are not overlays: they appear
    // only in that camera's image.
    for (const ScreenRoot& root : roots) {
        if (!ownerCamera(*root.root)) drawScreenRoot(root);
    }
}

void RenderSystem::renderFrame() {
    const auto roots = collectScreenRoots();
    // Targets come before the screen, so a target shown in this frame already holds this frame's
    // pixels.
    for (Camera* camera : camerasByDepth(context_)) {
        if (!drawsToScreen(*camera)) renderCameraInto(*camera, *camera->targetTexture());
    }
    backend_->beginFrame();
    drawScreen(roots);
    backend_->present();
}

void RenderSystem::renderCameraInto(Camera& camera, RenderTarget& target) {
    // drawingInto_ points at the target while drawCamera asks the camera for its matrix; the old
    // value is put back at the end.
    const RenderTarget* previous = std::exchange(camera.drawingInto_, &target);
    backend_->beginOffscreen(target.width(), target.height());
    clearFor(camera, true);
    drawCamera(camera, collectScreenRoots());
    target.store(backend_->endOffscreen());
    camera.drawingInto_ = previous;
}

Bitmap RenderSystem::readPixels() {
    std::optional<Bitmap> frame = backend_->presentedFrame();
    if (!frame) {
        // The presented frame is gone (a window): draw it again offscreen.
        const Vec2 size = screenSize();
        backend_->beginOffscreen(int(size.x), int(size.y));
        drawScreen(collectScreenRoots());
        frame = backend_->endOffscreen();
    }
    makeOpaque(*frame);
    return std::move(*frame);
}

void renderCameraInto(Camera& camera, RenderTarget& target) {
    auto* system = camera.context().findSingle<RenderSystem>();
    if (!system) {
        camera.context().log().error("Render: capture of camera " + camera.object().name() +
                                     " skipped: no render backend is installed");
        return;
    }
    system->renderCameraInto(camera, target);
}

}  // namespace engine
