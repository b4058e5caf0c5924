/*
 * Binds three buttons to actions that look up their target when clicked, through weakCall, so that
 * a button, page or manager missing from the scene turns the matching step into a no-op.
 */
#include "game/parent/cp_demo.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "game/parent/cp_manager.h"
#include "game/parent/loading_cp.h"

namespace town::CPNS {

void CPDemo::visitFields(engine::FieldVisitor& v) {
    v.visit("cPStartPage", cPStartPage);
    v.visit("loadingPage", loadingPage);
    v.visit("btnTest", btnTest);
    v.visit("btnOpening", btnOpening);
    v.visit("btnTransition", btnTransition);
}

void CPDemo::start() {
    auto wire = [this](engine::Button* button, void (*action)(CPDemo&)) {
        if (button) button->onClick.addListener(engine::weakCall(*this, action));
    };
    wire(btnTest.get(), [](CPDemo& d) { d.StartTest(); });
    wire(btnOpening.get(), [](CPDemo& d) {
        if (engine::Object* page = d.cPStartPage.get()) page->setActive(true);
    });
    wire(btnTransition.get(), [](CPDemo& d) {
        if (engine::Object* page = d.loadingPage.get()) page->setActive(!page->activeSelf());
    });
}

void CPDemo::StartTest() {
    // Ensure creates the manager on first use and may return null; the configuration load is then
    // skipped, while DoInit below still runs. The coroutine is started on the manager, which is
    // kept across scene loads, and not on this page.
    if (CPManager* manager = CPManager::Ensure(context()))
        manager->startCoroutine(manager->LoadData());
    Vorn::CPNS::LoadingCpManager::DoInit(context());
}

void CPDemo::OnPrivacyComplete() {
    context().log().info("进入游戏吧");
    if (engine::Object* page = cPStartPage.get()) page->setActive(true);
}

}  // namespace town::CPNS
