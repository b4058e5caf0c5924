/*
 * Names the values of the two effect enums in tables built on first use; the numbers must match
 * the enumerators' order.
 */
#include "engine/fx/particle_settings.h"

namespace engine {

const EnumInfo& EnumNames<ParticlePreset>::info() {
    static const EnumInfo names{
        {{"Custom", 0}, {"Rain", 1}, {"Snow", 2}, {"Smoke", 3}, {"Sparkles", 4}, {"Fireworks", 5}}};
    return names;
}

const EnumInfo& EnumNames<EmitterShape>::info() {
    static const EnumInfo names{{{"Point", 0}, {"Circle", 1}, {"Box", 2}}};
    return names;
}

}  // namespace engine
