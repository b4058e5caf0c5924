#pragma once
// SettingUI: the fold-out settings menu of the parents' page. The settings
// button folds the menu in and out; its entries open the contact page (the
// parents' page template, made once), the privacy policy and the privacy
// options, each reported to the analytics hook. The menu can unfold in four
// directions: the panel turns and its entries turn back so they read
// upright. A tap outside the open menu closes it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/vertical_layout_group.h"

namespace town::CPNS {

enum class ExpandDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace town::CPNS

namespace engine {
template <>
struct EnumNames<town::CPNS::ExpandDirection> {
    static const EnumInfo& info();
};
}  // namespace engine

namespace town::CPNS {

class SettingUI : public engine::Behaviour {
    ENGINE_COMPONENT(SettingUI)
  public:
    static constexpr const char* kContactTemplate = "cp/forParents";

    ExpandDirection expandDirection = ExpandDirection::Down;
    std::string privacyUrl;  // empty: the web host's policy page
    engine::ComponentRef<engine::Button> btnSetting;
    engine::ComponentRef<engine::Button> btnContact;
    engine::ComponentRef<engine::Button> btnPrivacy;
    engine::ComponentRef<engine::Button> btnOption;
    engine::Handle<engine::Object> menuObj;
    engine::ComponentRef<engine::VerticalLayoutGroup> vg;
    engine::Handle<engine::Object> contactView;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    void ChangeDirection(ExpandDirection direction);
    void UpdateChild();

  private:
    void openContact();
};

}  // namespace town::CPNS
