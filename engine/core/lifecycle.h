#pragma once
// The lifecycle of objects and behaviours, in one place: activation and
// deactivation of trees, the hooks that go with them, and destruction.
// Object, Component and Context call into it; nothing else does.

namespace engine {

class Object;
class Component;
class Behaviour;

class Lifecycle {
  public:
    // A tree became active in the hierarchy: awake (first time), onEnable,
    // queue start, object by object, depth first.
    static void activateTree(Object& root);
    // A tree stopped being active in the hierarchy: onDisable, coroutines end.
    static void deactivateTree(Object& root);
    // A component was added to a live, active object.
    static void activateComponent(Component& component);
    // Enabled flag of a behaviour changed on a live, active object.
    static void behaviourEnabledChanged(Behaviour& behaviour);
    // Immediate destruction: onDisable, onDestroy for the whole tree, then
    // marks everything destroyed and detaches the tree from its parent.
    static void destroyTreeNow(Object& root);
    static void destroyComponentNow(Component& component);
    // Whether the object's tree is attached to the scene.
    static bool isLive(const Object& object);

  private:
    static void activateBehaviour(Behaviour& behaviour);
    static void deactivateBehaviour(Behaviour& behaviour);
    static void sendDestroyHooks(Object& object);
    static void markDestroyed(Object& object);
};

}  // namespace engine
