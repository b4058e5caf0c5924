// The undo button and undo's keys: keys from the keyboard's own events
// reach the history (Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, Z alone
// does nothing), and the button takes taps only while there is an edit to
// take back.

#include "game/undo/undo_button.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/input/install.h"
#include "engine/input/sdl_input.h"
#include "engine/ui/button.h"
#include "tests/game/undo/undo_map.h"

namespace town::testing {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    return e;
}

class UndoButtonTest : public ::testing::Test, public UndoMap {
  protected:
    engine::SdlInput keyboard{context.single<engine::Input>()};
    engine::Button* button = nullptr;

    UndoButtonTest() {
        engine::input::install(context);
        context.registry().add<UndoButton>();
        engine::Object& undo = engine::Object::createRoot(context, "undo");
        undo.transform().makeRect();
        undo.addComponent<engine::Image>();
        button = &undo.addComponent<engine::Button>();
        undo.addComponent<UndoButton>();
        frames(1);
    }

    // The keys go down together and come up together, as fingers do.
    void chord(const std::vector<SDL_Keycode>& keys) {
        for (SDL_Keycode k : keys) keyboard.handle(keyEvent(SDL_KEYDOWN, k));
        for (SDL_Keycode k : keys) keyboard.handle(keyEvent(SDL_KEYUP, k));
        frames(3);
    }
};

TEST_F(UndoButtonTest, CtrlZUndoesAndCtrlShiftZOrCtrlYRedo) {
    tapWith(元素::建筑元素, 5, 5);
    tapWith(元素::建筑元素, 5, 5);
    ASSERT_EQ(stored("map_1_5_5"), "学校");

    chord({SDLK_z});
    EXPECT_EQ(stored("map_1_5_5"), "学校") << "Z alone is no shortcut";
    chord({SDLK_LCTRL, SDLK_z});
    EXPECT_EQ(stored("map_1_5_5"), "住房");
    chord({SDLK_RCTRL, SDLK_z});
    EXPECT_EQ(stored("map_1_5_5"), "");
    chord({SDLK_LCTRL, SDLK_z});
    EXPECT_EQ(stored("map_1_5_5"), "") << "past the start";

    chord({SDLK_LCTRL, SDLK_LSHIFT, SDLK_z});
    EXPECT_EQ(stored("map_1_5_5"), "住房");
    chord({SDLK_RCTRL, SDLK_y});
    EXPECT_EQ(stored("map_1_5_5"), "学校");
    chord({SDLK_LCTRL, SDLK_y});
    EXPECT_EQ(stored("map_1_5_5"), "学校") << "nothing left to redo";
}

TEST_F(UndoButtonTest, TheButtonTakesTapsOnlyWhileAnEditCanBeTakenBack) {
    EXPECT_FALSE(button->isInteractable()) << "a fresh map";
    tapWith(元素::建筑元素, 5, 5);
    EXPECT_TRUE(button->isInteractable());

    during([&] { button->press(); });
    frames(1);
    EXPECT_EQ(stored("map_1_5_5"), "");
    EXPECT_FALSE(button->isInteractable()) << "nothing more to undo";
    during([&] { button->press(); });
    EXPECT_EQ(history().redoSteps(), 1u) << "a greyed button takes no tap";

    chord({SDLK_LCTRL, SDLK_y});
    EXPECT_TRUE(button->isInteractable());
    leaveAndReopen();
    frames(1);
    EXPECT_FALSE(button->isInteractable()) << "the map was left";
}

}  // namespace
}  // namespace town::testing
