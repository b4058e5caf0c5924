/*
 * Exposes the mask's own setting to field visitors by name.
 */
#include "engine/ui/mask.h"

namespace engine {

void Mask::visitFields(FieldVisitor& v) { v.visit("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
