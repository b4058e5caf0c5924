// The automation script: any text parses to commands or one error line, and
// the error line is printable whatever the script held.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const app::ParsedScript parsed = app::parseScript(text, "fuzz.txt");
    for (const char c : parsed.error) {
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
    return 0;
}
