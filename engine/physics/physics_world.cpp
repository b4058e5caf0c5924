/*
 * Turns the registered colliders into contacts once per step and tells behaviours what changed. A
 * step runs in a fixed order: place the shapes, find the overlapping pairs, merge them with the
 * last step's sorted list into events, then send the hooks. contacts_ already holds the new state
 * when hooks run, so a collider that leaves in the middle of dispatch ends its contacts there, and
 * later events check that list before they report. Queries bypass all this and compute shapes on
 * demand.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

using Hook = void (Behaviour::*)(Collider&);

// An object inside a tree whose destruction has been asked for.
bool inDyingTree(const Object& object) {
    for (const Object* o = &object; o; o = o->parent()) {
        if (o->isDestroyPending()) return true;
    }
    return false;
}

// With sparingTheDying set, an object on its way out hears nothing; removeCollider asks for this,
// the regular dispatch does not.
void sendToObject(Object& object, Collider& other, Hook hook, bool sparingTheDying) {
    if (sparingTheDying && inDyingTree(object)) return;
    // By index: a hook may add components, which then wait for the next report.
    const auto& components = object.components();
    // The second bound in the loop holds if a hook makes the list shorter than this count.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
        // Tested right before each call, so a behaviour switched off by an earlier one's hook is
        // passed over.
        if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
        (behaviour->*hook)(other);
    }
}

// Reports to the collider's object, then to its rigidbody's object. If both are the same object,
// bodyObject stays null and the hook is not sent twice. The body is looked up before any hook can
// change the hierarchy.
void sendToSide(Collider& self, Collider& other, Hook hook, bool sparingTheDying) {
    Object& own = self.object();
    Rigidbody* body = self.attachedRigidbody();
    Object* bodyObject = body && &body->object() != &own ? &body->object() : nullptr;
    sendToObject(own, other, hook, sparingTheDying);
    if (bodyObject) sendToObject(*bodyObject, other, hook, sparingTheDying);
}

}  // namespace

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.registered_) return;
    // A collider keeps its serial when it is disabled and enabled again, so its place in the
    // report order is stable. The first serial is 1, as 0 means it never joined.
    if (collider.serial_ == 0) collider.serial_ = ++nextSerial_;
    collider.registered_ = true;
    collider.slot_ = colliders_.size();
    colliders_.emplace_back(&collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    const std::size_t slot = collider.slot_;
    // The last entry fills the gap, so removal needs no shifting: taking A out of A, B, C leaves
    // C, B, and C's slot_ becomes 0. The list is therefore not in serial order. If the collider
    // was itself the last, no slot needs updating.
    colliders_[slot] = colliders_.back();
    colliders_.pop_back();
    if (slot < colliders_.size()) {
        if (Collider* moved = colliders_[slot].get()) moved->slot_ = slot;
    }

    const std::uint64_t serial = collider.serial_;
    const auto involves = [serial](const Contact& c) {
        return c.first == serial || c.second == serial;
    };
    // The ended contacts are copied out and erased before any exit hook runs. A hook that disables
    // another collider comes back into this method, and must not find these contacts and report
    // them again. Erasing keeps the rest in order, which the binary searches rely on.
    std::vector<Contact> ended;
    for (const Contact& c : contacts_) {
        if (involves(c)) ended.push_back(c);
    }
    std::erase_if(contacts_, involves);
    for (const Contact& c : ended) reportExit(c, true);
}

void PhysicsWorld::step() {
    gatherLiveColliders();
    findContacts(found_);
    compareWithPrevious(found_);
    dispatch();
}

// Fills live_, shapes_ and bounds_ in parallel: index n means the same collider in all three, and
// the grid's pairs are such indices.
void PhysicsWorld::gatherLiveColliders() {
    live_.clear();
    bounds_.clear();
    for (const Handle<Collider>& handle : colliders_) {
        Collider* collider = handle.get();
        if (!collider || !collider->isActiveAndEnabled()) continue;
        const Rigidbody* body = collider->attachedRigidbody();
        if (body && !body->simulated) continue;
        const std::size_t n = live_.size();
        // shapes_ grows but is never cut back, so its elements can be reused in later steps; only
        // the first live_.size() entries are current.
        if (shapes_.size() <= n) shapes_.resize(n + 1);
        collider->computeWorldShape(shapes_[n]);
        // Nothing was added to live_, so the next collider overwrites this shape and the indices
        // stay aligned.
        if (shapes_[n].kind == WorldShape::Kind::None) continue;
        live_.push_back({collider, body, body ? body->bodyType : BodyType::Static});
        bounds_.push_back(shapes_[n].bounds);
    }
}

// The grid proposes pairs from the bounds alone; the body rules then discard the ones that cannot
// report before the costlier exact overlap test.
void PhysicsWorld::findContacts(std::vector<Contact>& found) {
    found.clear();
    grid_.build(bounds_);
    grid_.overlappingPairs(pairs_);
    for (const auto& [i, j] : pairs_) {
        const LiveCollider& p = live_[i];
        const LiveCollider& q = live_[j];
        // Parts of one rigidbody do not touch each other. Two colliders without a body pass this
        // test but fail the next, both being static.
        if (p.body && p.body == q.body) continue;
        const bool trigger = p.collider->isTrigger || q.collider->isTrigger;
        // A kinematic body against a static collider reports if either is a trigger, but not if
        // both are solid.
        const bool reports = trigger ? p.type != BodyType::Static || q.type != BodyType::Static
                                     : p.type == BodyType::Dynamic || q.type == BodyType::Dynamic;
        if (!reports || !overlaps(shapes_[i], shapes_[j])) continue;
        Collider* a = p.collider;
        Collider* b = q.collider;
        // Lower serial first, so a pair has the same key in every step whichever way round the
        // grid returns it.
        if (b->serial() < a->serial()) std::swap(a, b);
        found.push_back(
            {a->serial(), b->serial(), trigger, Handle<Collider>(a), Handle<Collider>(b)});
    }
    std::sort(found.begin(), found.end(),
              [](const Contact& x, const Contact& y) { return x.key() < y.key(); });
}

// Walks two lists sorted by key side by side. With previous (1,2), (3,4) and found (1,2), (2,5),
// the events are Stay (1,2), Enter (2,5), Exit (3,4). The trigger flag is part of the key, so a
// pair that changes kind matches nothing and gives an exit and an enter.
void PhysicsWorld::compareWithPrevious(std::vector<Contact>& found) {
    events_.clear();
    const std::vector<Contact>& previous = contacts_;
    std::size_t i = 0, j = 0;
    while (i < previous.size() || j < found.size()) {
        if (j == found.size() || (i < previous.size() && previous[i].key() < found[j].key())) {
            events_.push_back({Change::Exit, previous[i++]});
        } else if (i == previous.size() || found[j].key() < previous[i].key()) {
            events_.push_back({Change::Enter, found[j++]});
        } else {
            // The found contact is newly built, so who has heard the enter must be carried over,
            // or the later exit would reach nobody.
            found[j].toldA = previous[i].toldA;
            found[j].toldB = previous[i].toldB;
            events_.push_back({Change::Stay, found[j++]});
            ++i;
        }
    }
    // Must come before dispatch, which looks contacts up in contacts_. From here on `previous`
    // refers to the new list.
    contacts_.swap(found);
}

void PhysicsWorld::dispatch() {
    // By index and by value: hooks may end contacts, which edits contacts_.
    for (std::size_t e = 0; e < events_.size(); ++e) {
        const Event event = events_[e];
        if (event.change == Change::Exit) {
            // An exited pair is no longer in contacts_, so it is reported from the event's own
            // copy and flags, without a lookup.
            reportExit(event.contact, false);
        } else if (current(event.contact)) {
            report(event.change, event.contact);
        }
    }
    events_.clear();
}

// Binary search by key; null means the contact has ended. The pointer is good only until contacts_
// is next edited, so it must not be kept across hooks.
PhysicsWorld::Contact* PhysicsWorld::current(const Contact& contact) {
    auto it =
        std::lower_bound(contacts_.begin(), contacts_.end(), contact,
                         [](const Contact& x, const Contact& y) { return x.key() < y.key(); });
    return it != contacts_.end() && it->key() == contact.key() ? &*it : nullptr;
}

// Enter and stay. Each side's hooks may end the contact (switch the other
// side off, say): its exit goes out from there, and what is left of this
// report is dropped.
void PhysicsWorld::report(Change change, const Contact& contact) {
    Collider* a = contact.a.get();
    Collider* b = contact.b.get();
    if (!a || !b) return;
    // Solid pairs get this hook for Enter as well as Stay.
    Hook hook = &Behaviour::onCollisionStay;
    if (contact.trigger)
        hook = change == Change::Enter ? &Behaviour::onTriggerEnter : &Behaviour::onTriggerStay;
    // Marked before the hooks run: if one of them ends the contact, the exit sent from there must
    // already know that this side heard the enter. dispatch has just checked that the contact is
    // current.
    if (change == Change::Enter) current(contact)->toldA = true;
    sendToSide(*a, *b, hook, false);
    Contact* still = current(contact);
    if (!still) return;
    if (change == Change::Enter) still->toldB = true;
    sendToSide(*b, *a, hook, false);
}

// Solid pairs end silently, and so does a pair with a collider whose handle no longer resolves.
// The flags limit the exit to sides that got the enter.
void PhysicsWorld::reportExit(const Contact& contact, bool sparingTheDying) {
    Collider* a = contact.a.get();
    Collider* b = contact.b.get();
    if (!contact.trigger || !a || !b) return;
    if (contact.toldA) sendToSide(*a, *b, &Behaviour::onTriggerExit, sparingTheDying);
    if (contact.toldB) sendToSide(*b, *a, &Behaviour::onTriggerExit, sparingTheDying);
}

bool PhysicsWorld::isTouching(const Collider& a, const Collider& b) const {
    const std::uint64_t first = std::min(a.serial(), b.serial());
    const std::uint64_t second = std::max(a.serial(), b.serial());
    // False sorts before true, so the search lands on the pair whether it is solid or trigger, and
    // the flag is left out of the check below. Serials 7 and 3 are looked up as (3, 7).
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::tuple(first, second, false),
                               [](const Contact& c, const auto& key) { return c.key() < key; });
    return it != contacts_.end() && it->first == first && it->second == second;
}

// Shared body of the overlap queries. `accept` runs while colliders_ is being walked, so it must
// not enable or disable colliders.
template <class Test>
std::vector<Collider*> PhysicsWorld::query(const ColliderFilter& accept, Test&& test) {
    struct Hit {
        float z;
        std::uint64_t serial;
        Collider* collider;
    };
    std::vector<Hit> hits;
    for (const Handle<Collider>& handle : colliders_) {
        Collider* collider = handle.get();
        if (!collider || (accept && !accept(*collider))) continue;
        if (!collider->isActiveAndEnabled()) continue;
        const Rigidbody* body = collider->attachedRigidbody();
        if (body && !body->simulated) continue;
        // One scratch shape serves every collider in turn, so `test` must not hold on to it.
        collider->computeWorldShape(queryShape_);
        if (!test(queryShape_)) continue;
        hits.push_back({collider->transform().position().z, collider->serial(), collider});
    }
    // Registration order is no guide after removals, hence the explicit sort. Hits of (z 2, serial
    // 1), (z 0, serial 9) and (z 0, serial 4) come out as serials 4, 9, 1.
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
        return x.z != y.z ? x.z < y.z : x.serial < y.serial;
    });
    std::vector<Collider*> out;
    out.reserve(hits.size());
    for (const Hit& hit : hits) out.push_back(hit.collider);
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius) {
    return overlapCircleAll(center, radius, {});
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius,
                                                      const ColliderFilter& accept) {
    return query(accept, [&](const WorldShape& s) { return overlapsCircle(s, center, radius); });
}

std::vector<Collider*> PhysicsWorld::overlapPointAll(Vec2 point) {
    return query({}, [&](const WorldShape& s) { return containsPoint(s, point); });
}

// Gathers and sorts all hits even though only the first is returned.
Collider* PhysicsWorld::overlapPoint(Vec2 point) {
    const std::vector<Collider*> hits = overlapPointAll(point);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
