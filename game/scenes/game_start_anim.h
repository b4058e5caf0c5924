#pragma once
// GameStartAnim: the intro scene's behaviour. It counts the launch, then
// plays the maker's logo as a sequence of three armatures, each shown when
// the one before has completed: "hd_1" of UAC_mirelqiu, "hd" of
// UAC_mireltu, "hd" of UAC_zunoword. When the last completes it raises
// animFinished and opens the start screen. The intro's own object carries
// the intro sound, an audio source that starts when the sequence starts.
//
// UAC_qiu, a ball, shows only through PlayMireltu(), which the intro's own
// steps never start.

#include "engine/anim/armature.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/fields.h"
#include "engine/ui/click_event.h"

namespace town {

class GameStartAnim : public engine::Behaviour {
    ENGINE_COMPONENT(GameStartAnim)
  public:
    static constexpr double kFirstDelay = 0.1;
    static constexpr double kBallDelay = 1.17;

    engine::ComponentRef<engine::Armature> UAC_mirelqiu;
    engine::ComponentRef<engine::Armature> UAC_qiu;
    engine::ComponentRef<engine::Armature> UAC_mireltu;
    engine::ComponentRef<engine::Armature> UAC_zunoword;
    // Raised when the intro ends, just before the start screen is asked for.
    engine::ClickEvent animFinished;

    // Shows the ball 1.17 s after it is started.
    engine::Coroutine PlayMireltu();

    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    engine::Coroutine run();
    void countLaunch();
    void ensureAudioListener();
    void listenForCompletion();
};

}  // namespace town
