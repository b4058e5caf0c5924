/*
 * Runs the row of page tabs as a single-choice group, where one remembered tab marks the current
 * choice. At start each child gets its button behaviour, then the stored page's tab is selected
 * through the same path as a tap. That path first turns the remembered tab plain, then stores the
 * page, draws the new picture and passes the page name on to the book.
 */
#include "game/book/tujian_select.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/book/tujian_click.h"
#include "game/book/tujian_manager.h"

namespace town {

namespace {

void showPicture(engine::Object& tab, const std::string& folder) {
    engine::Image* image = tab.getComponent<engine::Image>();
    auto* resources = tab.context().findSingle<engine::Resources>();
    if (image && resources) image->sprite = resources->sprite(folder + tab.name());
}

}  // namespace

void TuJianSelect::start() {
    for (const auto& tab : object().children()) tab->addComponent<TuJianSelectButton>();
    TuJianManager* book = TuJianManager::Main();
    if (!book) return;
    // An empty entry is filled in the store itself, so the read that follows already gets the
    // default page.
    if (book->LastGameSelect().empty()) book->LastGameSelect(book_keys::kDefaultPage);
    const std::string page = book->LastGameSelect();
    engine::Object* tab = object().find(page);
    TuJianSelectButton* button = tab ? tab->getComponent<TuJianSelectButton>() : nullptr;
    if (!button) {
        context().log().error("Collection book has no tab " + page + ": no page is selected");
        return;
    }
    // Set before selecting, so SelectThis finds this same tab as the previous one: it is drawn
    // plain, then selected.
    Lastselect = button;
    button->SelectThis();
}

void TuJianSelect::CloseSelect(TuJianSelectButton& selectbutton) {
    if (TuJianSelectButton* before = Lastselect.get()) before->CloseSelect();
    Lastselect = &selectbutton;
}

void TuJianSelectButton::start() {
    if (auto* button = object().getComponent<engine::Button>()) {
        button->onClick.addListener(engine::weakCall(*this, &TuJianSelectButton::SelectThis));
    }
}

void TuJianSelectButton::CloseSelect() { showPicture(object(), "TuJian/NoSelect/"); }

void TuJianSelectButton::SelectThis() {
    const std::string& name = object().name();
    TuJianManager* book = TuJianManager::Main();
    if (engine::Object* parent = object().parent()) {
        if (auto* tabs = parent->getComponent<TuJianSelect>()) tabs->CloseSelect(*this);
    }
    if (book) book->LastGameSelect(name);
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay("按钮音效/" + name + "元素", 0);
    // Must follow the parent's CloseSelect: tapping the tab already selected makes it plain first,
    // and this line restores its selected picture.
    showPicture(object(), "TuJian/Select/");
    if (!book) return;
    if (TuJianClick* pages = book->click.get()) pages->OpenButtons(name);
    book->CloseLight(name);
}

}  // namespace town
