/*
 * Adds the single type TownPhoto to the registry passed in.
 */
#include "game/photo/register.h"

#include "engine/core/registry.h"
#include "game/photo/town_photo.h"

namespace town {

void registerPhotoComponents(engine::ComponentRegistry& registry) { registry.add<TownPhoto>(); }

}  // namespace town
