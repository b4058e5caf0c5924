// The icon cache's index file: any bytes give the whole records they hold,
// and those records come back the same through the encoder.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/parent/file_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace index = town::TikoFMK;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const index::DecodedIndex decoded = index::decodeIndex(bytes);
    const index::DecodedIndex again = index::decodeIndex(index::encodeIndex(decoded.records));
    if (again.damaged || again.records != decoded.records) std::abort();
    return 0;
}
