/*
 * Draws the live particles of the emitter on the same object, one quad each, reading its settings
 * every frame so that changes show on particles already alive. Colour and size are worked out from
 * the age at draw time and are not stored.
 */
#include "engine/fx/particle_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/fx/particle_emitter.h"

namespace engine {

Color ParticleRenderer::colorOf(const Particle& p, const ParticleSettings& s) {
    const float t = std::clamp(p.lifeFraction(), 0.0f, 1.0f);
    Color c = Color::lerp(s.startColor, s.endColor, t);
    // With fadeIn at 0.05, a particle 0.025 through its life has half its alpha.
    if (s.fadeIn > 0 && t < s.fadeIn) c.a *= t / s.fadeIn;
    return c;
}

float ParticleRenderer::sizeOf(const Particle& p, const ParticleSettings& s) {
    const float t = std::clamp(p.lifeFraction(), 0.0f, 1.0f);
    // An endSize of 1.8 gives 1.4 times the starting size halfway through a life.
    return p.size * (1 + (s.endSize - 1) * t);
}

void ParticleRenderer::draw(Painter& painter, const Affine2& objectToScreen) {
    const ParticleEmitter* emitter = object().getComponent<ParticleEmitter>();
    if (!emitter || emitter->particles().empty()) return;
    const ParticleSettings& s = emitter->settings();
    // A sprite without a bitmap is treated as no sprite, giving plain squares.
    const Sprite* sprite = s.sprite && s.sprite->bitmap ? s.sprite.get() : nullptr;
    const float aspect =
        sprite && sprite->region.height > 0 ? sprite->region.width / sprite->region.height : 1.0f;
    // Particles are in world space; the painter wants this object's space mapped.
    const Affine2 worldToScreen = objectToScreen * transform().worldToLocal();
    for (const Particle& p : emitter->particles()) {
        const Color color = colorOf(p, s);
        if (color.a <= 0) continue;
        const float height = sizeOf(p, s);
        const Vec2 half{height * aspect / 2, height / 2};
        float degrees = p.rotation;
        // A particle at rest has no heading, so it keeps its own rotation. The 90 taken off makes
        // up for pictures pointing up: motion along +y gives 0 degrees.
        if (s.alignToVelocity && (p.velocity.x != 0 || p.velocity.y != 0)) {
            degrees = std::atan2(p.velocity.y, p.velocity.x) / kDegToRad - 90;
        }
        const Affine2 place = worldToScreen * Affine2::trs(p.position, degrees, {1, 1});
        const Vec2 corners[4] = {place.apply({-half.x, -half.y}), place.apply({-half.x, half.y}),
                                 place.apply({half.x, half.y}), place.apply({half.x, -half.y})};
        if (sprite) {
            painter.drawBitmap(*sprite->bitmap, sprite->region, corners, color);
        } else {
            painter.fillQuad(corners, color);
        }
    }
}

}  // namespace engine
