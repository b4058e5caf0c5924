/*
 * Looks a factory up by string_view, without building a string, and calls it.
 */
#include "engine/core/registry.h"

#include "engine/core/component.h"

namespace engine {

std::shared_ptr<Component> ComponentRegistry::create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

}  // namespace engine
