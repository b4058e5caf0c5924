#pragma once
// Small builders for the screens that platform services lay over the game
// (an advertisement, a banner, the host's alerts and pages): a screen-space
// canvas kept across scene loads and drawn above the game's own canvases,
// and panels, labels and buttons on it, laid out on a 1920 × 1080 reference
// screen that scales with the window.

#include <string>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Button;
class Context;
class Object;
class Text;

namespace overlay {

// Above every canvas of the game's scenes (theirs stay below 1000).
constexpr int kServiceOrder = 20000;

// A rectangle anchored at `anchor` (0..1 of the parent), of `size`, moved by `offset`.
RectLayout at(Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});
// A rectangle filling its parent, inset by `inset` on every side.
RectLayout fill(float inset = 0);

Object& canvas(Context& context, std::string name, int sortingOrder);
// A plain rectangle; `blocking` ones take the pointer so nothing beneath reacts.
Object& panel(Object& parent, std::string name, Color color, const RectLayout& layout,
              bool blocking = true);
Text& label(Object& parent, std::string name, std::string text, int fontSize,
            const RectLayout& layout, TextAnchor alignment = TextAnchor::MiddleCenter,
            Color color = {1, 1, 1, 1});
Button& button(Object& parent, std::string name, std::string text, int fontSize, Color color,
               const RectLayout& layout);

}  // namespace overlay
}  // namespace engine
