#pragma once
// The icon cache's index file "promos/data.dat": records one after another
// to the end of the file, no header, no count. A record is two strings, the
// cache file name and the icon's web address, each as its UTF-8 byte count
// in unsigned LEB128 (7 bits a byte, lowest group first, the high bit set on
// every byte but the last) followed by the bytes.
//
// Reading is defensive: a record cut short at the end of the file, or one
// whose length runs past the end, ends the reading and keeps the records
// before it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace town::TikoFMK {

struct IndexRecord {
    std::string local;   // cache file name
    std::string remote;  // web address
    bool operator==(const IndexRecord&) const = default;
};

void appendLeb128(std::string& out, std::uint64_t value);
std::string encodeIndex(const std::vector<IndexRecord>& records);

struct DecodedIndex {
    std::vector<IndexRecord> records;
    bool damaged = false;  // the bytes ended inside a record
};
DecodedIndex decodeIndex(std::string_view bytes);

// SHA-1 of the UTF-8 bytes as 40 lower-case hexadecimal digits.
std::string sha1Hex(std::string_view text);

}  // namespace town::TikoFMK
