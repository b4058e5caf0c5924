#pragma once
// TuJianManager: the collection book, on the root of the canvas made from the
// template "Tujian/TuJianCanvas" when the game screen's book button is
// tapped. The canvas holds "select" (one tab per page, named so that its name
// followed by "元素" names an element), "click" (the pages, one entry button
// per building kind), "show" (where the recipe display of one entry goes),
// "light" (the highlight over the entry last tapped) and "back".
//
// The book remembers across runs which page was open and what was shown
// last, in the preference entries below; every write is saved at once. It
// only reads the discovery entries "<kind>_isUnlock", which the map sets.
//
// Displays are the templates "TuJian/Show/..." placed under "show"; a kind
// no recipe makes shows nothing (the old display is gone) and leaves the
// stored entries as they were. Every third close of the book in a process
// passes through an interstitial.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace town {

class TuJianSelect;
class TuJianClick;

// The book's preference entries.
namespace book_keys {
inline constexpr const char* kLastGameSelect = "LastGameSelect";
inline constexpr const char* kShowName = "showName";
inline constexpr const char* kUnitName = "unitName";
inline constexpr const char* kFusionName = "fusionName";
inline constexpr const char* kShowFusion = "showFusion";
inline constexpr const char* kShowBuy = "showBuy";
inline constexpr const char* kDefaultPage = "建筑";
inline constexpr const char* kDefaultShow = "住房";
}  // namespace book_keys

class TuJianManager : public engine::Behaviour {
    ENGINE_COMPONENT(TuJianManager)
  public:
    // The open book, or none.
    static TuJianManager* Main();
    // Closes counted for the interstitial rhythm, kept for the process.
    static int& tujianIndex();
    static constexpr int kClosesPerInterstitial = 3;

    engine::ComponentRef<TuJianSelect> select;
    engine::ComponentRef<TuJianClick> click;
    engine::Handle<engine::Object> lastshow;
    engine::Handle<engine::Object> light;
    // The page on which the highlight was last left, and the page selected last.
    std::string lightName;
    std::string lastLightName;

    // The preference entry "LastGameSelect"; writing saves at once.
    std::string LastGameSelect() const;
    void LastGameSelect(const std::string& page);

    // Displays a single building by kind name, from the first recipe that makes it.
    void Show(const std::string& showname);
    // Displays the big building four `unitName` buildings fuse into.
    void ShowFusion(const std::string& unitName, const std::string& fusionName);
    // Displays a ready-made building.
    void ShowBuy(const std::string& showname);
    // Displays again what was shown last ("住房" when nothing was).
    void OpenLastShow();

    // Shows the highlight at a world position.
    void ChangeLight(engine::Vec3 pos);
    // Page change to `lightname`: hides a visible highlight, or brings it back
    // when returning to the page where it was left.
    void CloseLight(const std::string& lightname);

    // The back button.
    void Close();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    engine::Object* findLight();
    // Puts the display template under "show" as the current display.
    engine::Object* place(const std::string& templatePath);
    void destroyDisplay();
    // A single or ready-made building is the last entry shown; saved at once.
    void saveShown(const std::string& showName, bool buy);
};

}  // namespace town
