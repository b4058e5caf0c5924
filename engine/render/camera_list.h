#pragma once
// The enabled cameras of a context, in the order they were enabled. Cameras
// add and remove themselves as they are enabled and disabled, so looking up
// the main camera costs nothing per frame.

#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Camera;

class CameraList {
  public:
    void add(Camera& camera);
    void remove(Camera& camera);
    // Enabled cameras still alive, in enabling order.
    std::vector<Camera*> cameras() const;

  private:
    std::vector<Handle<Camera>> cameras_;
};

}  // namespace engine
