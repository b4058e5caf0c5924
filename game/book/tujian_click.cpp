/*
 * Prepares the book's pages and switches between them. start relies on the manager being reachable
 * through Main, since it reads the stored page from it and ends by asking it for the last entry.
 * OpenButtons later swaps the page scales and keeps the open page in lastopen.
 */
#include "game/book/tujian_click.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/book/entry_buttons.h"
#include "game/book/tujian_manager.h"

namespace town {

namespace {

void setScale(engine::Object& page, float scale) {
    page.transform().setLocalScale({scale, scale, scale});
}

}  // namespace

void TuJianClick::start() {
    for (const auto& page : object().children()) {
        for (const auto& entry : page->children()) {
            if (!entry->getComponent<FusionClickButton>()) entry->addComponent<TujianClickButton>();
        }
    }
    TuJianManager* book = TuJianManager::Main();
    if (!book) return;
    // A first visit has no stored page, so the default is stored before the page is read back.
    if (book->LastGameSelect().empty()) book->LastGameSelect(book_keys::kDefaultPage);
    const std::string page = book->LastGameSelect();
    // CloseLight needs to know the page being left when the first switch comes.
    book->lastLightName = page;
    if (engine::Object* found = object().find(page)) lastopen = found->handle();
    else context().log().error("Collection book has no page " + page);
    book->OpenLastShow();
}

void TuJianClick::OpenButtons(const std::string& openname) {
    // Shrinking first lets the same page be opened again: it goes to 0 and then back to 1.
    if (engine::Object* shown = lastopen.get()) setScale(*shown, 0);
    engine::Object* page = object().find(openname);
    if (!page) {
        context().log().error("Collection book has no page " + openname + ": none is shown");
        lastopen.reset();
        return;
    }
    lastopen = page->handle();
    setScale(*page, 1);
}

}  // namespace town
