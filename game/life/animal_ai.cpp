/*
 * Moves an animal about at random and overlays three timed states: swimming, cheering and being
 * pushed out. The Set methods raise a flag and a deadline, update() clears each state once its
 * deadline has passed, and fixedUpdate() does the moving. Water takes precedence over cheering,
 * and cheering suspends movement and the walk and stand animations. All deadlines are compared
 * with the same context clock.
 */
#include "game/life/animal_ai.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/audio/audio_manager.h"

namespace town {

void AnimalAI::visitFields(engine::FieldVisitor& v) {
    v.visit("moveout", moveout);
    v.visit("moveouttime", moveouttime);
    v.visit("waittime", waittime);
    v.visit("waterTime", waterTime);
    v.visit("inWater", inWater);
    v.visit("move", move);
    v.visit("moveX", moveX);
    v.visit("moveY", moveY);
    v.visit("anim", anim);
    v.visit("iswalk", iswalk);
    v.visit("happyTime", happyTime);
    v.visit("ishappy", ishappy);
    v.visit("flipX", flipX);
    v.visit("desTime", desTime);
}

float AnimalAI::now() const { return static_cast<float>(context().clock().time()); }

// At time 10 the next switch falls between 12.5 and 17.5.
float AnimalAI::nextSwitch() const { return now() + context().random().uniform(2.5f, 7.5f); }

// Without an armature the request is dropped, so the state logic also works for objects that have
// no picture.
void AnimalAI::play(const char* animation) {
    if (engine::Armature* armature = anim.get()) armature->play(animation);
}

void AnimalAI::mirror(bool mirrored) {
    if (engine::Armature* armature = anim.get()) armature->setFlipX(mirrored);
}

void AnimalAI::Talk() {
    const int voice = context().random().wholeNumber(0, 9);
    if (AudioManager* audio = AudioManager::Main())
        audio->AddPlay("人物/" + std::to_string(voice), 0);
}

void AnimalAI::SetInWater() {
    if (ishappy) {
        // Puts the cheering deadline in the past, so that update() sees it as expired and goes
        // back to the walking facing.
        happyTime = now() - 10;
        ishappy = false;
    }
    // Played only on entry, so repeated calls extend the swim without restarting its animation.
    if (!inWater) play("youyong");
    inWater = true;
    waterTime = now() + kSwimAfterLastCall;
}

void AnimalAI::SetHappyTime(engine::Object& anchor) {
    if (inWater) return;
    if (!ishappy) play("huanhu");
    // Faces the changed cell; the walking facing stays as it was.
    mirror(anchor.transform().position().x > transform().position().x);
    ishappy = true;
    happyTime = now() + kCheerTime;
}

// Repeated calls keep moving the deadline ahead, so the animal stays hidden and desTime goes on
// growing; once the calls stop for long enough, update() shows it again.
void AnimalAI::SetMoveOut() {
    moveout = true;
    moveouttime = now() + kPushedShowAgainAfter;
}

void AnimalAI::start() {
    waittime = nextSwitch();
    engine::Object* picture = object().child(0);
    anim = picture ? picture->getComponent<engine::Armature>() : nullptr;
}

void AnimalAI::update() {
    // desTime is the unbroken time spent pushed out. The return keeps the rest of the frame from
    // working on an object marked for destruction.
    if (desTime >= kPushedDestroyAfter) {
        object().destroy();
        return;
    }
    engine::Object* picture = object().child(0);
    if (now() > moveouttime) {
        moveout = false;
        if (picture) picture->setActive(true);
        // Reappearing resets the count, so separate short pushes do not add up to a destruction.
        desTime = 0;
    } else {
        if (picture) picture->setActive(false);
        desTime += static_cast<float>(context().clock().deltaTime());
    }
    if (waterTime < now()) {
        if (inWater) playWalkOrStand();
        inWater = false;
    }
    if (happyTime < now()) {
        if (ishappy) playWalkOrStand();
        // Runs on every frame without cheering, which restores the walking facing that
        // SetHappyTime() overrode without changing flipX.
        mirror(flipX);
        ishappy = false;
    }
    if (now() >= waittime) toggleWalking();
}

// Switches between walking and standing and schedules the next switch. While cheering, the flags
// and direction still change but the animation and facing are left alone.
void AnimalAI::toggleWalking() {
    move = !move;
    if (!move) {
        if (inWater) {
            play("youyong");
        } else {
            iswalk = false;
            if (!ishappy) play("hd");
        }
    } else {
        if (inWater) {
            play("youyong");
        } else {
            iswalk = true;
            if (!ishappy) play("zou");
        }
        moveX = context().random().uniform(-5, 5);
        moveY = context().random().uniform(-5, 5);
        // A direction of -2 gives a mirrored picture and 3 an unmirrored one; exactly 0 counts as
        // mirrored.
        flipX = moveX <= 0;
        if (!ishappy) mirror(flipX);
    }
    waittime = nextSwitch();
}

// Walking goes on in water; cheering holds the animal where it is. The step
// is turned into the parent's space so long walks gather no rounding.
void AnimalAI::fixedUpdate() {
    if (!move || ishappy) return;
    engine::Vec2 step{moveX * kStep, moveY * kStep};
    if (const engine::Object* parent = object().parent()) {
        // Transformed as a vector, so the parent's rotation and scale apply but its position does
        // not.
        step = parent->transform().worldToLocal().applyVector(step);
    }
    const engine::Vec3 at = transform().localPosition();
    transform().setLocalPosition({at.x + step.x, at.y + step.y, at.z});
}

// Touching a collider tagged "MapOutwater" removes the animal at once, whatever state it is in.
void AnimalAI::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("MapOutwater")) object().destroy();
}

}  // namespace town
