/*
 * Show stores the callback, activates the page and has CreateQ write a question, label the buttons
 * and record in answerIndex which one holds the sum. start ties the buttons to OnOption by child
 * index and the back button to close. canCheck is the lock between them: CreateQ opens it once the
 * labels are set, OnOption shuts it on the first click. A right answer and the back button both
 * end in close, a wrong one leads back to CreateQ.
 */
#include "game/parent/parent_verify.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/tween/tween_manager.h"

namespace town::CPNS {

namespace {

constexpr int kMaxOptions = 95;  // the distinct numbers 0..94

}  // namespace

void ParentVerify::visitFields(engine::FieldVisitor& v) {
    v.visit("btnBack", btnBack);
    v.visit("qTxt", qTxt);
    v.visit("answerTxt", answerTxt);
    v.visit("options", options);
}

void ParentVerify::start() {
    if (engine::Object* row = options.get()) {
        for (std::size_t j = 0; j < row->childCount(); ++j) {
            engine::Button* button = row->child(j)->getComponent<engine::Button>();
            if (!button) {
                context().log().error("ParentVerify: option " + std::to_string(j) +
                                      " has no button");
                continue;
            }
            // The bound number is the child's place in the row, the same count optionLabel and
            // answerIndex use; a child skipped above still takes up its number.
            button->onClick.addListener(
                engine::weakCall(*this, &ParentVerify::OnOption, static_cast<int>(j)));
        }
    }
    if (engine::Button* back = btnBack.get()) {
        back->onClick.addListener(engine::weakCall(*this, &ParentVerify::close, false));
    }
}

void ParentVerify::Show(std::function<void(bool)> checkedCallback) {
    onChecked = std::move(checkedCallback);
    object().setActive(true);
    CreateQ();
}

engine::Text* ParentVerify::optionLabel(int j) const {
    engine::Object* row = options.get();
    if (!row || j < 0 || static_cast<std::size_t>(j) >= row->childCount()) return nullptr;
    engine::Object* button = row->child(static_cast<std::size_t>(j));
    if (button->childCount() == 0) return nullptr;
    return button->child(0)->getComponent<engine::Text>();
}

std::string ParentVerify::optionText(int j) const {
    engine::Text* label = optionLabel(j);
    return label ? label->text : std::string();
}

void ParentVerify::CreateQ() {
    engine::Random& random = context().random();
    if (engine::Text* answer = answerTxt.get()) answer->text.clear();
    canCheck = false;
    const int sum = random.wholeNumber(40, 79);
    // Keeps both terms at two digits: with a sum of 40, first runs from 10 to 29 and second from
    // 30 down to 11.
    const int first = random.wholeNumber(10, sum - 11);
    const int second = sum - first;
    if (engine::Text* question = qTxt.get())
        question->text = std::to_string(first) + " + " + std::to_string(second) + " = ";

    const engine::Object* row = options.get();
    const int count = row ? static_cast<int>(row->childCount()) : 0;
    if (count < 1 || count > kMaxOptions) {
        // With no button nobody can pass; with more than 95 they cannot be distinct.
        context().log().error("ParentVerify: wants 1 to 95 answer buttons, has " +
                              std::to_string(count));
        return;
    }
    std::vector<int> values{sum};
    // Draws again on a repeat. This ends because count is at most 95 and the sum itself lies
    // within 0 to 94.
    while (static_cast<int>(values.size()) < count) {
        const int candidate = random.wholeNumber(0, 94);
        if (std::find(values.begin(), values.end(), candidate) == values.end())
            values.push_back(candidate);
    }
    Shuffle(values);
    for (int i = 0; i < count; ++i) {
        if (engine::Text* label = optionLabel(i)) label->text = std::to_string(values[i]);
    }
    answerIndex = static_cast<int>(std::find(values.begin(), values.end(), sum) - values.begin());
    canCheck = true;
}

void ParentVerify::Shuffle(std::vector<int>& list) {
    // A generator of its own, seeded from the game's one, so a run stays reproducible.
    std::mt19937 fresh(static_cast<std::uint32_t>(context().random().wholeNumber(0, 0x7fffffff)));
    std::vector<std::pair<std::uint8_t, int>> keyed;
    keyed.reserve(list.size());
    // Each value gets a random key from 0 to 255 and is sorted by it; equal keys keep their
    // incoming order. Values 50, 7, 31 with keys 200, 14, 200 come out as 7, 50, 31.
    for (int value : list) keyed.emplace_back(static_cast<std::uint8_t>(fresh() & 0xff), value);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    list.clear();
    for (const auto& [key, value] : keyed) list.push_back(value);
}

void ParentVerify::OnOption(int j) {
    if (!canCheck) return;
    // Shut before the answer is judged, so clicks during the shake find the lock closed until
    // CreateQ opens it.
    canCheck = false;
    if (engine::Text* answer = answerTxt.get()) answer->text = optionText(j);
    if (j == answerIndex) {
        close(true);
        return;
    }
    engine::Text* answer = answerTxt.get();
    engine::Object* row = answer ? answer->object().parent() : nullptr;
    auto again = engine::weakCall(*this, &ParentVerify::CreateQ);
    if (!row) {
        again();
        return;
    }
    engine::ShakeOptions shake;
    shake.strength = {20, 0};
    shake.vibrato = 8;
    shake.randomness = 80;
    shake.snapping = false;
    shake.fadeOut = true;
    // The new question comes about 1.5 seconds after the click: 0.5 of delay, then 1.0 of shaking.
    context()
        .single<engine::TweenManager>()
        .shakePosition(*row, kShakeSeconds, shake)
        .delay(kShakeDelay)
        .onComplete(again);
}

void ParentVerify::close(bool answered) {
    // Hidden before the callback runs, so the callback finds the gate already closed.
    object().setActive(false);
    if (onChecked) onChecked(answered);
}

}  // namespace town::CPNS
