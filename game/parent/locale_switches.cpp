/*
 * Both switches read the language only in start, so by this code an object that has started keeps
 * its look if the language changes later.
 */
#include "game/parent/locale_switches.h"

#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/parent/cp_data.h"

namespace town::CPNS {

void ZhOnly::start() {
    if (!CPNSData::IsZh(context())) object().setActive(false);
}

void ExLocale::visitFields(engine::FieldVisitor& v) { v.visit("enSp", enSp); }

void ExLocale::start() {
    if (CPNSData::IsZh(context())) return;
    // An object with both components gets only its image changed.
    if (auto* image = object().getComponent<engine::Image>()) {
        image->sprite = enSp;
        image->setNativeSize();
    } else if (auto* renderer = object().getComponent<engine::SpriteRenderer>()) {
        renderer->sprite = enSp;
    }
}

}  // namespace town::CPNS
