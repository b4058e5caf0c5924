/*
 * Keeps cameras as handles in the order added; dead ones are skipped on reading and dropped at the
 * next add or remove.
 */
#include "engine/render/camera_list.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace engine {

void CameraList::add(Camera& camera) {
    // Removing first prevents duplicates and moves a re-added camera to the end.
    remove(camera);
    cameras_.emplace_back(&camera);
}

void CameraList::remove(Camera& camera) {
    std::erase_if(cameras_, [&](const Handle<Camera>& h) { return !h || h.get() == &camera; });
}

std::vector<Camera*> CameraList::cameras() const {
    std::vector<Camera*> out;
    out.reserve(cameras_.size());
    for (const auto& h : cameras_) {
        if (Camera* c = h.get()) out.push_back(c);
    }
    return out;
}

}  // namespace engine
