#include "engine/ui/ui_raycast.h"

#include <algorithm>
#include <tuple>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {

namespace {

// Larger keys are nearer the top. Overlays are tier 2; everything drawn by
// a camera is tier 1, ordered by that camera's depth, its screen canvases
// (layer 1) above its world (layer 0). The render step draws world
// canvases in scene order only, so their sortingOrder takes no part.
struct CanvasOrder {
    int tier = 0;
    float cameraDepth = 0;
    int layer = 0;
    int sortingOrder = 0;
    int sceneIndex = 0;

    auto key() const { return std::tie(tier, cameraDepth, layer, sortingOrder, sceneIndex); }
};

CanvasOrder orderOf(const Canvas& canvas, int sceneIndex) {
    const Canvas& root = canvas.rootCanvas();
    CanvasOrder order;
    order.sceneIndex = sceneIndex;
    if (root.isScreenSpace()) {
        order.sortingOrder = root.sortingOrder;
        const Camera* camera = root.drawingCamera();
        order.tier = camera ? 1 : 2;
        order.layer = 1;
        order.cameraDepth = camera ? camera->depth : 0;
        return order;
    }
    const Camera* camera = root.eventCamera();
    order.tier = 1;
    order.cameraDepth = camera ? camera->depth : 0;
    return order;
}

}  // namespace

std::vector<GraphicRaycaster*> activeRaycasters(Context& context) {
    std::vector<GraphicRaycaster*> out;
    for (Object* root : context.scenes().roots()) {
        for (GraphicRaycaster* r : root->getComponentsInChildren<GraphicRaycaster>()) {
            if (r->enabled() && r->canvas()) out.push_back(r);
        }
    }
    return out;
}

void raycastAll(Context& context, Vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    struct Batch {
        CanvasOrder order;
        std::vector<RaycastResult> hits;
    };
    std::vector<Batch> batches;
    const auto raycasters = activeRaycasters(context);
    for (std::size_t i = 0; i < raycasters.size(); ++i) {
        Batch batch{orderOf(*raycasters[i]->canvas(), static_cast<int>(i)), {}};
        raycasters[i]->raycast(screenPoint, batch.hits);
        if (!batch.hits.empty()) batches.push_back(std::move(batch));
    }
    std::sort(batches.begin(), batches.end(),
              [](const Batch& a, const Batch& b) { return a.order.key() > b.order.key(); });
    for (Batch& b : batches) out.insert(out.end(), b.hits.begin(), b.hits.end());
}

}  // namespace engine
