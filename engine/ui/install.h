#pragma once
// The UI module in a context: the component types templates can name, the
// EventSystem as a context single, and the UI's place in the frame: layout
// and pointer events in the UI event stage, layout again first thing in the
// render stage.

namespace engine {
class Context;
}

namespace engine::ui {

void install(Context& context);

}  // namespace engine::ui
