#pragma once
// The on-disk form of the preference store: one self-checking snapshot of every
// entry. Encoding and decoding only; reading and replacing files is the
// store's job.
//
// Layout (integers little-endian):
//   magic        8 bytes  "TTPREFS1"
//   payload size u32      bytes of the entry records that follow
//   entry count  u32
//   records      entry count times, keys in ascending byte order:
//                  type       u8   1 = integer, 2 = text
//                  key size   u32, then the key bytes
//                  integer:   i32
//                  text:      u32 size, then the text bytes
//   checksum     u32      CRC-32 (IEEE, as zlib) of every byte before it
//
// A file whose size, magic, checksum or records do not add up is damaged as a
// whole: a snapshot is never partly trusted. Keys and texts are raw bytes, so
// any UTF-8 (newlines, quotes, NUL) round-trips unchanged.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<int, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

namespace prefs_file_format {

std::string encode(const PreferenceEntries& entries);

// Either the entries, or (ok false) a short reason such as "checksum mismatch".
struct Decoded {
    bool ok = false;
    PreferenceEntries entries;
    std::string problem;
};
Decoded decode(std::string_view bytes);

std::uint32_t crc32(std::string_view bytes);

}  // namespace prefs_file_format
}  // namespace engine
