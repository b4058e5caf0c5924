/*
 * Registers the parent area's behaviours with the context's component registry. The work is done
 * in one pass behind a once-per-context guard, and a new behaviour of this area needs its own line
 * here to be registered along with the others.
 */
#include "game/parent/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/parent/cp_demo.h"
#include "game/parent/cp_detail.h"
#include "game/parent/cp_item.h"
#include "game/parent/cp_manager.h"
#include "game/parent/cp_start_page.h"
#include "game/parent/for_parents.h"
#include "game/parent/get_net_app.h"
#include "game/parent/link_button.h"
#include "game/parent/loading_cp.h"
#include "game/parent/locale_switches.h"
#include "game/parent/parent_verify.h"
#include "game/parent/parents_button.h"
#include "game/parent/privacy_detail.h"
#include "game/parent/setting_ui.h"
#include "game/parent/xjpj.h"
#include "game/parent/yszc.h"

namespace town::parent {

void install(engine::Context& context) {
    // The guard key marks the area as installed, so a repeated call returns before it reaches the
    // registry and adds nothing twice. Another area using the same key would be skipped.
    if (!engine::firstInstall(context, "game/parent")) return;
    engine::ComponentRegistry& registry = context.registry();
    registry.add<CPNS::ParentVerify>();
    registry.add<CPNS::ForParents>();
    registry.add<CPNS::CPManager>();
    registry.add<CPNS::ParentsButton>();
    registry.add<CPNS::CPStartPage>();
    registry.add<CPNS::CPDetail>();
    registry.add<CPNS::CPItem>();
    registry.add<CPNS::PrivacyDetail>();
    registry.add<CPNS::yszc>();
    registry.add<CPNS::SettingUI>();
    registry.add<CPNS::UI::LinkButton>();
    registry.add<CPNS::ExLocale>();
    registry.add<CPNS::ZhOnly>();
    registry.add<CPNS::XJPJ>();
    registry.add<CPNS::CPDemo>();
    registry.add<CPNS::NetApp>();
    registry.add<CPNS::GetNetApp>();
    registry.add<Vorn::CPNS::LoadingCpManager>();
    registry.add<Vorn::CPNS::LoadingCP>();
    registry.add<Vorn::CPNS::LoadingCpItemView>();
}

}  // namespace town::parent
