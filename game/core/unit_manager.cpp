/*
 * Runs each motion as a coroutine and uses two lists keyed by element to decide which coroutine
 * may still write a position. A started motion puts a number in the element's rects_ entry and in
 * its own coroutine; each step compares the two and quits on a mismatch. Completion actions are
 * filed in rects_action_ by element, not by number, so the motion that finishes runs whichever
 * action is filed by then. Plain delays and sprite changes use neither list, so later requests
 * don't retire them.
 */
#include "game/core/unit_manager.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace town {

namespace {

// Seconds. Keeps the duration above zero, since runMove divides by it.
constexpr double kMinimumDuration = 0.1;
// Seconds between two shake positions, so the rate doesn't follow the frame rate.
constexpr double kShakeStep = 0.05;

// Where the process keeps its one UnitManager.
struct UnitManagerSlot {
    engine::Handle<UnitManager> main;
};

engine::Vec2 anchored(engine::Object& element) { return element.transform().anchoredPosition(); }

}  // namespace

UnitManager& UnitManager::Main() {
    auto& context = engine::Context::current();
    auto& slot = context.single<UnitManagerSlot>();
    if (UnitManager* existing = slot.main.get()) return *existing;
    engine::Object& object = engine::Object::createRoot(context, "UnitManager");
    auto& manager = object.addComponent<UnitManager>();
    // The same store as in awake(), so the slot is filled whether or not awake() has run by now.
    slot.main = engine::Handle<UnitManager>(&manager);
    return manager;
}

void UnitManager::awake() {
    object().keepAcrossSceneLoads();
    // An instance that Main() didn't create takes the slot here too, replacing the one held.
    context().single<UnitManagerSlot>().main = engine::Handle<UnitManager>(this);
}

bool UnitManager::hasLiveMotion(const engine::Object& element) const {
    // Entries of destroyed elements may still be listed; their handles give null, which never
    // equals a live element's address.
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const Ticket& t) { return t.element.get() == &element; });
}

bool UnitManager::hasCompletionAction(const engine::Object& element) const {
    return std::any_of(rects_action_.begin(), rects_action_.end(),
                       [&](const PendingAction& a) { return a.element.get() == &element; });
}

// Called on lookups, not on destruction, so entries of dead elements stay until the next
// ticketOf() or setAction().
void UnitManager::dropDestroyed() {
    std::erase_if(rects_, [](const Ticket& t) { return !t.element; });
    std::erase_if(rects_action_, [](const PendingAction& a) { return !a.element; });
}

// The result points into rects_, so use it before the vector next changes. Null means the element
// has no live motion.
int* UnitManager::ticketOf(const engine::Object* element) {
    dropDestroyed();
    for (auto& t : rects_) {
        if (t.element.get() == element) return &t.ticket;
    }
    return nullptr;
}

// A motion holding ticket 4 is dead once Domove writes 5 over it, or once complete() removes the
// entry.
bool UnitManager::isLive(const engine::Object* element, int ticket) {
    const int* current = ticketOf(element);
    return current && *current == ticket;
}

void UnitManager::removeTicket(const engine::Object* element) {
    std::erase_if(rects_, [&](const Ticket& t) { return t.element.get() == element; });
}

// Replaces an action already filed for the element without running it, so there is at most one per
// element.
void UnitManager::setAction(engine::Object& element, Action action) {
    dropDestroyed();
    for (auto& a : rects_action_) {
        if (a.element.get() == &element) {
            a.action = std::move(action);
            return;
        }
    }
    rects_action_.push_back({element.handle(), std::move(action)});
}

void UnitManager::complete(const engine::Handle<engine::Object>& element) {
    // The ticket goes before the action runs, so the action finds the element idle and can start a
    // shake, which DoShakePos refuses while a ticket exists.
    removeTicket(element.get());
    auto it = std::find_if(rects_action_.begin(), rects_action_.end(), [&](const PendingAction& a) {
        return a.element.get() == element.get();
    });
    if (it == rects_action_.end()) return;
    // The action may register a new one for the same element; that
    // registration goes with the one that just ran.
    Action action = it->action;
    // Runs a local copy, because the action may call setAction(), which can overwrite the entry or
    // reallocate the vector.
    if (action) action();
    // Searches again because the action may have changed the vector and made `it` invalid.
    std::erase_if(rects_action_,
                  [&](const PendingAction& a) { return a.element.get() == element.get(); });
}

void UnitManager::Wait(float time, Action action) {
    startCoroutine(runAfter(time, std::move(action)));
}

void UnitManager::Wait(Action action) { startCoroutine(runAtEndOfFrame(std::move(action))); }

void UnitManager::Domove(engine::Object& element, engine::Vec3 target, float time) {
    // Overwriting the ticket in place retires the running motion and keeps one entry per element.
    if (int* ticket = ticketOf(&element)) {
        *ticket = rect_number;
    } else {
        rects_.push_back({element.handle(), rect_number});
    }
    // Starts from wherever the element stands now, even in the middle of another motion.
    const engine::Vec2 start = anchored(element);
    Move move{element.handle(),
              rect_number,
              {start.x, start.y, 0},
              target,
              std::max<double>(time, kMinimumDuration),
              context().clock().time()};
    startCoroutine(runMove(std::move(move)));
    // Advanced once the entry and the coroutine share the number, so the next motion gets a
    // different one.
    ++rect_number;
}

// Files the action before the move starts. The overload without an action leaves an earlier one
// filed, and it then runs when the new move ends.
void UnitManager::Domove(engine::Object& element, engine::Vec3 target, float time, Action action) {
    setAction(element, std::move(action));
    Domove(element, target, time);
}

void UnitManager::DoMoveForSpeed(engine::Object& element, engine::Vec3 target, float speed) {
    const engine::Vec2 p = anchored(element);
    const float distance = engine::Vec3::distance({p.x, p.y, 0}, target);
    // From (0, 0) to (300, 400) at speed 250 is 500 / 250 = 2 seconds. A speed of zero or less
    // gives the shortest duration instead of a division.
    const float time = speed > 0 ? distance / speed : static_cast<float>(kMinimumDuration);
    Domove(element, target, time);
}

void UnitManager::DoMoveForSpeed(engine::Object& element, engine::Vec3 target, float speed,
                                 Action action) {
    setAction(element, std::move(action));
    DoMoveForSpeed(element, target, speed);
}

void UnitManager::DoShakePos(engine::Object& element, float power, float time) {
    // Unlike a move, a shake never retires a live motion. This also keeps a displaced position of
    // a running shake from becoming the new origin.
    if (ticketOf(&element)) return;
    rects_.push_back({element.handle(), rect_number});
    Shake shake{element.handle(),
                rect_number,
                anchored(element),
                power,
                std::max<double>(time, kMinimumDuration),
                context().clock().time()};
    startCoroutine(runShake(std::move(shake)));
    ++rect_number;
}

void UnitManager::DoShakePos(engine::Object& element, float power, float time, Action action) {
    // Filed even when the element is busy and the shake is refused; the action then runs when the
    // current motion completes.
    setAction(element, std::move(action));
    DoShakePos(element, power, time);
}

void UnitManager::SpriteAnim(engine::Image& image, float time,
                             const std::vector<engine::SpriteRef>& pictures) {
    // Schedules all pictures at once: with time 0.2, three pictures are due at 0, 0.2 and 0.4
    // seconds. Each wait holds its own reference, so `pictures` needn't outlive the call.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        ChangeSprite(static_cast<float>(i) * time, image, pictures[i]);
}

void UnitManager::ChangeSprite(float time, engine::Image& image, engine::SpriteRef picture) {
    Wait(time, [target = engine::Handle<engine::Image>(&image), picture = std::move(picture)] {
        if (engine::Image* shown = target.get()) shown->sprite = picture;
    });
}

engine::Coroutine UnitManager::runMove(Move move) {
    for (;;) {
        co_await engine::endOfFrame();
        engine::Object* element = move.element.get();
        // Checked after every wait, since the element may have been destroyed or given another
        // motion meanwhile.
        if (!element || !isLive(element, move.ticket)) co_return;
        const double elapsed = context().clock().time() - move.startTime;
        // Derived from the start time, not summed per frame. From x 100 to 300 over 2 seconds, 0.5
        // seconds gives t 0.25 and x 150; at 2.1 seconds t is clamped to 1 and x is 300.
        const float t = static_cast<float>(std::clamp(elapsed / move.duration, 0.0, 1.0));
        element->transform().setAnchoredPosition(
            {move.start.x + (move.target.x - move.start.x) * t,
             move.start.y + (move.target.y - move.start.y) * t});
        if (elapsed / move.duration < 1) continue;
        // Comes after the final position is written, so the action sees the element at its target.
        complete(move.element);
        co_return;
    }
}

engine::Coroutine UnitManager::runShake(Shake shake) {
    for (;;) {
        co_await engine::waitSeconds(kShakeStep);
        engine::Object* element = shake.element.get();
        if (!element || !isLive(element, shake.ticket)) co_return;
        auto& random = context().random();
        // Offsets are taken from the origin, not the last position, so they don't add up: origin x
        // 50 with power 4 stays between 46 and 54.
        element->transform().setAnchoredPosition(
            {shake.origin.x + random.uniform(-shake.power, shake.power),
             shake.origin.y + random.uniform(-shake.power, shake.power)});
        if (context().clock().time() - shake.startTime <= shake.duration) continue;
        // Restored before complete(), so the action sees the element back at its origin.
        element->transform().setAnchoredPosition(shake.origin);
        complete(shake.element);
        co_return;
    }
}

// Takes the action by value, so the coroutine itself owns it during the wait.
engine::Coroutine UnitManager::runAfter(double seconds, Action action) {
    co_await engine::waitSeconds(seconds);
    if (action) action();
}

engine::Coroutine UnitManager::runAtEndOfFrame(Action action) {
    co_await engine::endOfFrame();
    if (action) action();
}

}  // namespace town
