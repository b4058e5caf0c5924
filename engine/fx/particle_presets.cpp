#include "engine/fx/particle_presets.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float extent(Vec2 area) { return std::max(area.x, area.y); }

// Shared by the falling effects: a line along the top edge, reaching out
// on the side the wind comes from by `drift` (the sideways travel over the
// area's height) so that slanted drops cover the whole area.
void fallFromTopEdge(ParticleSettings& s, Vec2 area, Vec2 centre, float drift) {
    s.looping = true;
    s.duration = 1;
    s.shape = EmitterShape::Box;
    s.shapeSize = {area.x + std::fabs(drift), 0};
    s.shapeOffset = {centre.x - drift / 2, centre.y + area.y / 2};
}

// Shared by the bursts: one shot from a small disc, no steady emission.
void burstFromCentre(ParticleSettings& s, Vec2 centre, float duration, int count) {
    s.looping = false;
    s.duration = duration;
    s.rateOverTime = 0;
    s.burstCount = count;
    s.shape = EmitterShape::Circle;
    s.shapeOffset = centre;
    s.direction = 90;
    s.spread = 360;
}

}  // namespace

ParticleSettings rainSettings(Vec2 area, Vec2 centre) {
    constexpr float kSlant = 10;  // degrees from straight down, towards −x
    ParticleSettings s;
    fallFromTopEdge(s, area, centre, -area.y * std::tan(kSlant * kDegToRad));
    s.direction = -90 - kSlant;
    s.spread = 4;
    // Drops cross the area in about 0.6 s.
    s.startSpeed = {area.y * 1.5f, area.y * 1.8f};
    s.startLifetime = {0.65f, 0.75f};
    s.startSize = {area.y * 0.035f, area.y * 0.05f};
    s.endColor = {1, 1, 1, 0.7f};
    s.fadeIn = 0.05f;
    s.rateOverTime = 150;
    s.maxParticles = 400;
    s.alignToVelocity = true;
    return s;
}

ParticleSettings snowSettings(Vec2 area, Vec2 centre) {
    ParticleSettings s;
    fallFromTopEdge(s, area, centre, 0);
    s.prewarm = true;
    s.direction = -90;
    s.spread = 20;
    // Flakes drift down through the area in 5 to 8 s.
    s.startSpeed = {area.y * 0.13f, area.y * 0.2f};
    s.startLifetime = {6, 8};
    s.startSize = {area.y * 0.015f, area.y * 0.03f};
    s.startRotation = {0, 360};
    s.angularVelocity = {-45, 45};
    s.endColor = {1, 1, 1, 0.6f};
    s.fadeIn = 0.05f;
    s.rateOverTime = 25;
    s.maxParticles = 300;
    s.sway = area.x * 0.03f;
    s.swayFrequency = 0.4f;
    return s;
}

ParticleSettings smokePuffSettings(Vec2 area, Vec2 centre) {
    const float size = extent(area);
    ParticleSettings s;
    burstFromCentre(s, centre, 0.3f, 10);
    s.shapeSize = {size * 0.25f, 0};
    s.startSpeed = {size * 0.2f, size * 0.5f};
    s.startLifetime = {0.6f, 1.0f};
    s.startSize = {size * 0.35f, size * 0.55f};
    s.endSize = 1.8f;
    s.startRotation = {0, 360};
    s.angularVelocity = {-60, 60};
    s.gravity = {0, size * 0.4f};  // the puff rises as it spreads
    s.fadeIn = 0.15f;
    s.endColor = {1, 1, 1, 0};
    return s;
}

ParticleSettings sparkleSettings(Vec2 area, Vec2 centre) {
    const float size = extent(area);
    ParticleSettings s;
    burstFromCentre(s, centre, 0.5f, 14);
    s.shapeSize = {size * 0.3f, 0};
    s.startSpeed = {size * 0.6f, size * 1.4f};
    s.startLifetime = {0.4f, 0.8f};
    s.startSize = {size * 0.12f, size * 0.22f};
    s.endSize = 0.3f;
    s.angularVelocity = {-180, 180};
    s.gravity = {0, -size};
    s.endColor = {1, 1, 1, 0};
    return s;
}

ParticleSettings fireworkSettings(Vec2 area, Vec2 centre) {
    const float size = extent(area);
    ParticleSettings s;
    burstFromCentre(s, centre, 1.2f, 48);
    s.shapeSize = {size * 0.02f, 0};
    s.startSpeed = {size * 0.9f, size * 1.2f};
    s.startLifetime = {0.9f, 1.3f};
    s.startSize = {size * 0.05f, size * 0.09f};
    s.endSize = 0.6f;
    s.gravity = {0, -size * 0.5f};
    s.endColor = {1, 1, 1, 0};
    return s;
}

ParticleSettings presetSettings(ParticlePreset preset, Vec2 area, Vec2 centre) {
    switch (preset) {
        case ParticlePreset::Custom:
            return {};
        case ParticlePreset::Rain:
            return rainSettings(area, centre);
        case ParticlePreset::Snow:
            return snowSettings(area, centre);
        case ParticlePreset::Smoke:
            return smokePuffSettings(area, centre);
        case ParticlePreset::Sparkles:
            return sparkleSettings(area, centre);
        case ParticlePreset::Fireworks:
            return fireworkSettings(area, centre);
    }
    return {};
}

}  // namespace engine
