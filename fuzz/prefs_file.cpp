// The preference file as read back from disk: whatever the bytes, decoding
// gives entries or a reason, and entries that decode come back the same
// through the encoder.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/prefs/prefs_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace format = engine::prefs_file_format;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const format::Decoded decoded = format::decode(bytes);
    if (!decoded.ok) return 0;
    const format::Decoded again = format::decode(format::encode(decoded.entries));
    if (!again.ok || again.entries != decoded.entries) std::abort();
    return 0;
}
