#pragma once
// Settings of the ready-made effects, scaled to the space they fill.
// `area` is the size of that space in the emitter's units and `centre` its
// middle in the emitter's own space. Rain and snow fall from the area's
// top edge through its height; smoke, sparkles and fireworks are one-shot
// bursts about as big as the larger side of the area. Colours are white
// and sprites none: the emitter keeps its own picture and tints them.

#include "engine/fx/particle_settings.h"

namespace engine {

ParticleSettings rainSettings(Vec2 area, Vec2 centre);
ParticleSettings snowSettings(Vec2 area, Vec2 centre);
ParticleSettings smokePuffSettings(Vec2 area, Vec2 centre);
ParticleSettings sparkleSettings(Vec2 area, Vec2 centre);
ParticleSettings fireworkSettings(Vec2 area, Vec2 centre);

// The settings of a preset; Custom gives the defaults.
ParticleSettings presetSettings(ParticlePreset preset, Vec2 area, Vec2 centre);

}  // namespace engine
