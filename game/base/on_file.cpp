/*
 * Builds a saved map record from its name, leaving archs empty.
 */
#include "game/base/on_file.h"

#include <utility>

namespace town {

OnFile::OnFile(std::string name_) : name(std::move(name_)) {}

}  // namespace town
