#pragma once
// The UI's per-frame layout: every canvas is fitted to the current screen,
// then every layout group places its children, parents before children.
// It runs at the start of the UI event stage (so that hit tests see this
// frame's screen) and at the start of the render stage (so that what the
// frame's code changed is placed before it is drawn).

namespace engine {

class Context;

void layoutUi(Context& context);

}  // namespace engine
