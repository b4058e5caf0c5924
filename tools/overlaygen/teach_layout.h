#pragma once
// The first-game tutorial's overlays ("Prefab/Game/Teach"), a canvas of its
// own above the game screen's UI, fitted the same way, so that an overlay
// anchored like a tool-bar button covers that button on every screen.
//
//   "wait"   a soft shade and a speech bubble while a line plays
//   "one"    the building tool ("jianzhu" on the element page)
//   "two"    the map cell 9_8, just above the middle of the map
//   "three"  the water tool ("shui"), whose drop turns the house into a fire station
//   "four"   the same cell again: the house just built
//
// Each tap overlay shades the screen lightly (taps elsewhere are swallowed)
// and holds "btn" over its target, with a pulsing ring and a pointing hand.
// The map cell is found at a fixed place because the map camera starts
// centred on the map with half-height 8 and cannot move during the
// tutorial: on a screen at least as wide as 16:9 the canvas shows 67.5
// units per world unit, on narrower ones more, so a point 50 units above
// the middle is between 0 and 0.74 world units above it: inside cell 9_8
// (world y 0 to 1 on the centre line) at every aspect.

#include "tools/overlaygen/layout_json.h"

namespace overlaygen {

Json teachOverlay();

}  // namespace overlaygen
