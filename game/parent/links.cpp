/*
 * Routes links out of the app: the gated route asks the parental question first, then continues to
 * the system's opener or the host's store call.
 */
#include "game/parent/links.h"

#include "engine/core/context.h"
#include "engine/platform/url_opener.h"
#include "game/host/zuno_utils.h"
#include "game/parent/cp_manager.h"

namespace town::CPNS {

void OpenURL(engine::Context& context, const std::string& url) {
    auto* opener = context.findSingle<engine::UrlOpener>();
    if (!opener) {
        context.log().error("No URL opener: " + url + " is not opened");
        return;
    }
    opener->open(url);
}

void OpenInStore(engine::Context& context, const std::string& link) {
    // The host's store call is not trusted to check what it is given.
    if (!engine::UrlOpener::isAllowed(link)) {
        context.log().warning("Refused to open " + link + ": not a web or store link");
        return;
    }
    ZunoUtils::OpenInStore(link);
}

void OpenBehindGate(engine::Context& context, const std::string& link, bool store) {
    CPManager* manager = CPManager::Ensure(context);
    // Without a manager there is no question to ask, so the link stays closed.
    if (!manager) return;
    // The answer comes through a callback, so the link is copied; the context is held by reference
    // and must outlive the question.
    manager->ShowParentVerify([&context, link, store](bool answered) {
        if (!answered) return;
        if (store) OpenInStore(context, link);
        else OpenURL(context, link);
    });
}

}  // namespace town::CPNS
