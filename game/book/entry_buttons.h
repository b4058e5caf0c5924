#pragma once
// The collection book's entry buttons. A locked entry (its kind not yet
// discovered) keeps taking taps: its own picture turns fully transparent and
// a lock box ("TuJian/Show/LockBox") under it shows the picture instead.
// A tap plays a tap sound, shows the entry's display and moves the highlight
// above the entry: higher over a locked entry, whose box is taller.
//
// TujianClickButton is given at run time to every plain entry (a building
// made by a recipe, named after its kind). FusionClickButton is placed in
// the template on the entries of fused buildings (`unit` four of which fuse
// into `fusion`) and of ready-made ones (`isbuy`, named after its kind,
// never locked).

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/base/catalogue.h"

namespace engine {
class Object;
}

namespace town {

// How far the highlight stands above an entry's centre, in canvas units of
// the reference layout (world units on a screen of that size).
inline constexpr float kLockedLightRise = 175;
inline constexpr float kPlainLightRise = 75;
inline constexpr float kFusionLightRise = 100;

class TujianClickButton : public engine::Behaviour {
    ENGINE_COMPONENT(TujianClickButton)
  public:
    bool islock = false;

    void start() override;
    void visitFields(engine::FieldVisitor& v) override { v.visit("islock", islock); }

  private:
    void tapped();
};

class FusionClickButton : public engine::Behaviour {
    ENGINE_COMPONENT(FusionClickButton)
  public:
    bool isbuy = false;
    建筑 unit = 建筑::空地;
    建筑 fusion = 建筑::空地;
    bool islock = false;

    // Locks the entry: transparent picture, lock box with the picture at 0.7.
    void SetLock();

    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    void tapped();
};

}  // namespace town
