/*
 * Adds a click listener to the Button on the same object at start; without a Button it does
 * nothing.
 */
#include "game/host/zuno_uc_btn.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/host/zuno_user.h"

namespace town {

void ZunoUCBtn::start() {
    if (auto* button = object().getComponent<engine::Button>())
        button->onClick.addListener([] { ZunoUser::ShowUC(); });
}

}  // namespace town
