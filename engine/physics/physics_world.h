#pragma once
// The context's 2D physics: every live collider, the contacts between them
// and the overlap queries. Detection only, nothing is ever moved.
//
// A physics step (the physicsStep frame hook, after the step's fixedUpdate
// hooks) places every live collider by its transform as it is now, finds the
// overlapping pairs through a spatial grid, and compares them with the
// previous step's contacts:
//   trigger pairs (either collider isTrigger):
//     onTriggerEnter in the first step they overlap,
//     onTriggerStay in every later step while they overlap (not in the
//       step of the enter),
//     onTriggerExit in the first step they no longer overlap;
//   solid pairs: onCollisionStay in every step they overlap, the first one
//     included (there is no collision enter or exit hook).
// A pair reports only if the rigidbodies allow it (rigidbody.h): a trigger
// pair needs a dynamic or kinematic body on either side, a solid pair a
// dynamic one; colliders without a rigidbody count as static.
//
// A collider that is disabled, deactivated or destroyed ends its contacts at
// once, from inside that call (for destruction: at the end of the frame, when
// the object goes): onTriggerExit for its trigger pairs. The object on its
// way out hears nothing itself; the other side does, and so does the
// collider's own object when only the collider was switched off. A pair
// whose collider turns trigger or solid ends and begins anew.
//
// Each hook goes to every active and enabled behaviour on the collider's
// object and, when its rigidbody sits on an ancestor, on the rigidbody's
// object too (a sensor child reports to its car); the argument is the other
// collider. The start pass runs before the physics stage, so a behaviour
// has normally started by its first contact; one created during the physics
// stage may hear a contact before its start. Within a step, pairs report in order of the colliders' serials,
// each pair to the lower serial's side first. A hook may disable, move,
// create or destroy anything: contacts it ends report their exit then and
// skip their pending hooks, colliders it creates join from the next step.
//
// Queries read the transforms as they are now, see every live collider
// whatever its trigger flag (not those of a rigidbody that is not
// simulated), and return the hits by world z, lowest first, then by serial.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spatial_grid.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Collider;

class PhysicsWorld {
  public:
    void step();

    std::vector<Collider*> overlapCircleAll(Vec2 center, float radius);
    // The same, limited to the colliders `accept` takes. It sees each collider
    // before any other test, so a narrow filter spares the shape work of the
    // rest (a world full of building footprints, a search for a few animals).
    using ColliderFilter = std::function<bool(const Collider&)>;
    std::vector<Collider*> overlapCircleAll(Vec2 center, float radius,
                                            const ColliderFilter& accept);
    // The first of overlapPointAll, or nullptr.
    Collider* overlapPoint(Vec2 point);
    std::vector<Collider*> overlapPointAll(Vec2 point);

    // Whether the two were in contact at the last step (and still are live).
    bool isTouching(const Collider& a, const Collider& b) const;
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t contactCount() const { return contacts_.size(); }
    float gridCellSize() const { return grid_.cellSize(); }

    // Called by Collider as it is enabled and disabled.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);

  private:
    struct Contact {
        std::uint64_t first = 0, second = 0;  // serials, first < second
        bool trigger = false;
        Handle<Collider> a, b;  // a has serial `first`
        // Which sides have heard the enter; only they hear the exit.
        bool toldA = false, toldB = false;
        auto key() const { return std::tuple(first, second, trigger); }
    };
    enum class Change { Enter, Stay, Exit };
    struct Event {
        Change change;
        Contact contact;
    };
    struct LiveCollider {
        Collider* collider;
        const Rigidbody* body;
        BodyType type;
    };

    void gatherLiveColliders();
    void findContacts(std::vector<Contact>& found);
    void compareWithPrevious(std::vector<Contact>& found);
    void dispatch();
    Contact* current(const Contact& contact);
    void report(Change change, const Contact& contact);
    void reportExit(const Contact& contact, bool sparingTheDying);
    template <class Test>
    std::vector<Collider*> query(const ColliderFilter& accept, Test&& test);

    std::vector<Handle<Collider>> colliders_;
    std::vector<Contact> contacts_;  // sorted by key
    std::uint64_t nextSerial_ = 0;

    // Working storage of a step, kept to spare allocations.
    std::vector<LiveCollider> live_;
    std::vector<WorldShape> shapes_;
    std::vector<Rect> bounds_;
    std::vector<SpatialGrid::Pair> pairs_;
    std::vector<Contact> found_;
    std::vector<Event> events_;
    SpatialGrid grid_;
    WorldShape queryShape_;
};

}  // namespace engine
