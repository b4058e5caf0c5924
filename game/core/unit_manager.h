#pragma once
// UnitManager: moves UI elements by their anchored position, shakes them and
// runs actions after a delay. Each element has at most one live motion,
// identified by a ticket; a newer request retires the older one, which stops
// silently at its next step. Motions are linear in game time; every step is a
// timed routine of this behaviour, so nothing runs per frame while nothing
// moves. The instance lives for the whole process and survives scene loads.
//
// An element destroyed while it moves or shakes: its steps stop without
// touching it, and its ticket and completion action are dropped.

#include <functional>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace town {

class UnitManager : public engine::Behaviour {
    ENGINE_COMPONENT(UnitManager)
  public:
    using Action = std::function<void()>;

    // The instance; created with its own scene object "UnitManager" on first use
    // (or when the previous one was destroyed).
    static UnitManager& Main();

    void Wait(float time, Action action);
    void Wait(Action action);
    void Domove(engine::Object& element, engine::Vec3 target, float time);
    void Domove(engine::Object& element, engine::Vec3 target, float time, Action action);
    void DoMoveForSpeed(engine::Object& element, engine::Vec3 target, float speed);
    void DoMoveForSpeed(engine::Object& element, engine::Vec3 target, float speed, Action action);
    void DoShakePos(engine::Object& element, float power, float time);
    void DoShakePos(engine::Object& element, float power, float time, Action action);
    // Shows picture i of `pictures` on `image` i × time seconds from now;
    // the last one stays. Not a loop, and never cancelled.
    void SpriteAnim(engine::Image& image, float time, const std::vector<engine::SpriteRef>& pictures);
    // Shows `picture` on `image` after `time` seconds (nothing if the image
    // is gone by then).
    void ChangeSprite(float time, engine::Image& image, engine::SpriteRef picture);

    // The next motion ticket and the live motions (for tests and the dump).
    int rect_number = 0;
    bool hasLiveMotion(const engine::Object& element) const;
    bool hasCompletionAction(const engine::Object& element) const;

    void awake() override;
    void visitFields(engine::FieldVisitor& v) override { v.visit("rect_number", rect_number); }

  private:
    struct Ticket {
        engine::Handle<engine::Object> element;
        int ticket;
    };
    struct PendingAction {
        engine::Handle<engine::Object> element;
        Action action;
    };
    struct Move {
        engine::Handle<engine::Object> element;
        int ticket;
        engine::Vec3 start, target;
        double duration, startTime;
    };
    struct Shake {
        engine::Handle<engine::Object> element;
        int ticket;
        engine::Vec2 origin;
        float power;
        double duration, startTime;
    };

    engine::Coroutine runMove(Move move);
    engine::Coroutine runShake(Shake shake);
    static engine::Coroutine runAfter(double seconds, Action action);
    static engine::Coroutine runAtEndOfFrame(Action action);

    void setAction(engine::Object& element, Action action);
    int* ticketOf(const engine::Object* element);
    bool isLive(const engine::Object* element, int ticket);
    void removeTicket(const engine::Object* element);
    void complete(const engine::Handle<engine::Object>& element);
    void dropDestroyed();

    std::vector<Ticket> rects_;
    std::vector<PendingAction> rects_action_;
};

}  // namespace town
