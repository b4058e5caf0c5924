#pragma once
// ParentVerify: the parental gate. The page asks for the sum of two
// two-digit numbers (40 to 79 in all) and offers one button per child of
// `options`, exactly one of which shows the sum; the others show distinct
// numbers from 0 to 94. A right answer closes the page and calls back with
// true, a wrong one shakes the answer row and asks a new question (clicks
// are ignored until then), back closes the page and calls back with false.
// The callback stays stored until the next Show replaces it.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace town::CPNS {

class ParentVerify : public engine::Behaviour {
    ENGINE_COMPONENT(ParentVerify)
  public:
    static constexpr float kShakeDelay = 0.5f;
    static constexpr float kShakeSeconds = 1.0f;

    engine::ComponentRef<engine::Button> btnBack;
    engine::ComponentRef<engine::Text> qTxt;
    engine::ComponentRef<engine::Text> answerTxt;
    engine::Handle<engine::Object> options;

    int answerIndex = 0;
    std::function<void(bool)> onChecked;
    bool canCheck = false;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;

    void Show(std::function<void(bool)> checkedCallback);
    void CreateQ();
    void Shuffle(std::vector<int>& list);
    // The answer buttons' handler; j counts the children of `options` from 0.
    void OnOption(int j);

    // The number shown on answer button j ("" when it has no text).
    std::string optionText(int j) const;

  private:
    engine::Text* optionLabel(int j) const;
    void close(bool answered);
};

}  // namespace town::CPNS
