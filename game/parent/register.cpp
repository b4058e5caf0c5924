/*
 * Adds seven component types of the parent area to the registry passed in and keeps no state of
 * its own. The call registers exactly the types listed, so a new component needs its own line
 * here.
 */
#include "game/parent/register.h"

#include "engine/core/registry.h"
#include "game/parent/cp_detail.h"
#include "game/parent/cp_item.h"
#include "game/parent/cp_manager.h"
#include "game/parent/cp_start_page.h"
#include "game/parent/for_parents.h"
#include "game/parent/parent_verify.h"
#include "game/parent/parents_button.h"

namespace town {

void registerParentComponents(engine::ComponentRegistry& registry) {
    registry.add<CPNS::ParentVerify>();
    registry.add<CPNS::ForParents>();
    registry.add<CPNS::CPManager>();
    registry.add<CPNS::ParentsButton>();
    registry.add<CPNS::CPStartPage>();
    registry.add<CPNS::CPDetail>();
    registry.add<CPNS::CPItem>();
}

}  // namespace town
