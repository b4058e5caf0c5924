#pragma once
// The collection book on the generated runtime asset folder (its canvas,
// displays, pictures and sounds), over an otherwise empty screen, with the
// recipe table the start screen would have filled in.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/object_builder.h"
#include "engine/ui/button.h"
#include "game/base/recipe.h"
#include "game/book/install.h"
#include "game/book/tujian_manager.h"
#include "game/screen/install.h"
#include "tests/game/screen/screen_world.h"

namespace town::testing {

class BookWorld : public ScreenWorld {
  public:
    BookWorld()
        : ScreenWorld(engine::DeviceProfile::Desktop, engine::SystemLanguage::English,
                      TOWN_ASSET_DIR) {
        town::book::install(context);
        town::screen::install(context);
        makeAudioManager();
        GameManager::Main().list = MakeRecipeTable();
    }

    // A restart: this world reads the preference file another one saved.
    void readPrefsOf(BookWorld& earlier) {
        earlier.store->waitForFlushes();
        store = &context.setSingle(std::make_shared<engine::PreferenceStore>(
            earlier.data.root() / "prefs.dat", context.log()));
        store->load();
    }

    // The book button's tap: the canvas is made, and starts on the next frame.
    void openBook() {
        book = engine::instantiateTemplate(context, "Tujian/TuJianCanvas", nullptr);
        ASSERT_NE(book, nullptr);
        frames(1);
    }
    TuJianManager& manager() { return *book->getComponent<TuJianManager>(); }
    bool bookOpen() { return TuJianManager::Main() != nullptr; }

    engine::Object& at(const std::string& path) {
        engine::Object* found = book ? book->find(path) : nullptr;
        if (!found) ADD_FAILURE() << "the book has no " << path;
        return found ? *found : *book;
    }
    void tap(const std::string& path) {
        during([this, path] { at(path).getComponent<engine::Button>()->press(); });
    }
    // The name of the display under "show", or "" when there is none.
    std::string display() {
        engine::Object& show = at("show");
        for (const auto& child : show.children())
            if (!child->isDestroyPending()) return child->name();
        return "";
    }
    std::string sprite(const std::string& path) {
        auto* image = at(path).getComponent<engine::Image>();
        return image && image->sprite ? image->sprite->path : "";
    }
    float pageScale(const std::string& page) {
        return at("click/" + page).transform().localScale().x;
    }

    int prefInt(const std::string& key) { return store->getInt(key); }
    std::string prefText(const std::string& key) { return store->getString(key); }
    void unlock(const std::string& kind) { store->setInt(kind + "_isUnlock", 1); }

    engine::Object* book = nullptr;
};

}  // namespace town::testing
