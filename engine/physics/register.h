#pragma once
// Entry points of the physics module: the component types templates can name
// (BoxCollider, CircleCollider, PolygonCollider, Rigidbody) and the
// per-context set-up that runs the contact step in every physics step.

namespace engine {

class ComponentRegistry;
class Context;
class PhysicsWorld;

void registerPhysicsComponents(ComponentRegistry& registry);
// Makes the context's PhysicsWorld and hooks its step into the physics
// stage, after each step's fixedUpdate hooks. Safe to call more than once.
PhysicsWorld& installPhysics(Context& context);

}  // namespace engine
