#pragma once
// AnimalAI: an animal that the player placed on the map. It switches at
// random between standing and walking in a random direction, swims while it
// is in water, cheers when something is built near it, says something when
// placed or tapped, hides while an object placed on it pushes it out, and
// goes when it leaves the map (tag "MapOutwater") or has been pushed for
// 10 s without a break. These states overlap: swimming replaces the walk and
// stand animations but not the walking, cheering stops the walking and
// holds the other animations, being pushed only hides the picture.
//
// The animal's first child carries its skeletal animation ("zou" walk, "hd"
// stand, "youyong" swim, "huanhu" cheer); times are game time in seconds.

#include "engine/anim/armature.h"
#include "engine/core/fields.h"
#include "game/map/animal_cheer.h"

namespace town {

class AnimalAI : public AnimalCheer {
    ENGINE_COMPONENT(AnimalAI)
  public:
    static constexpr float kStep = 0.001f;
    static constexpr float kCheerTime = 2.5f;
    static constexpr float kSwimAfterLastCall = 0.1f;
    static constexpr float kPushedShowAgainAfter = 0.1f;
    static constexpr float kPushedDestroyAfter = 10;

    bool moveout = false;
    float moveouttime = 0;
    float waittime = 0;
    float waterTime = 0;
    bool inWater = false;
    bool move = false;
    float moveX = 0;
    float moveY = 0;
    engine::ComponentRef<engine::Armature> anim;
    bool iswalk = false;
    float happyTime = 0;
    bool ishappy = false;
    bool flipX = false;
    float desTime = 0;

    void visitFields(engine::FieldVisitor& v) override;

    void Talk() override;
    // The animal stands in a water trigger (called every physics step there).
    void SetInWater();
    // A building changed in the cell of `anchor`: cheer, facing it.
    void SetHappyTime(engine::Object& anchor) override;
    // An object placed on the animal pushes it.
    void SetMoveOut();

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    float now() const;
    float nextSwitch() const;
    void play(const char* animation);
    void mirror(bool mirrored);
    void playWalkOrStand() { play(iswalk ? "zou" : "hd"); }
    void toggleWalking();
};

}  // namespace town
