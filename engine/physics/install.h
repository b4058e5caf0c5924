#pragma once
// The physics module in a context: the component types templates can name
// (BoxCollider, CircleCollider, PolygonCollider, Rigidbody), the context's
// PhysicsWorld, and its contact step in every physics step, after that
// step's fixedUpdate hooks. The world is hooked once however often this runs.

namespace engine {
class Context;
}

namespace engine::physics {

void install(Context& context);

}  // namespace engine::physics
