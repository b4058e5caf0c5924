/*
 * Converts lists of local and remote names to bytes and back, and hashes text to hexadecimal
 * SHA-1. Each string is stored as a LEB128 length followed by its bytes, local before remote, and
 * the encoder and decoder must keep the same order. There is no header or record count, so the end
 * of the bytes ends the list.
 */
#include "game/parent/file_index.h"

#include <openssl/evp.h>

#include <memory>

namespace town::TikoFMK {

namespace {

// Reads one LEB128 number; false when the bytes end first or it cannot
// be a length of anything in this file.
bool readLeb128(std::string_view bytes, std::size_t& at, std::uint64_t& value) {
    value = 0;
    // Seven bits are taken per byte, lowest group first: 0xAC 0x02 gives 44 + (2 << 7) = 300. Ten
    // bytes are the limit; if the tenth still has its high bit set, the number is rejected.
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= bytes.size()) return false;
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

bool readString(std::string_view bytes, std::size_t& at, std::string& out) {
    std::uint64_t length = 0;
    // Comparing with the bytes left, and not adding length to at, keeps a huge length from
    // wrapping around and passing the test.
    if (!readLeb128(bytes, at, length) || length > bytes.size() - at) return false;
    out.assign(bytes.substr(at, static_cast<std::size_t>(length)));
    at += static_cast<std::size_t>(length);
    return true;
}

}  // namespace

void appendLeb128(std::string& out, std::uint64_t value) {
    // The loop body runs before the test, so 0 is still written as one zero byte.
    do {
        std::uint8_t byte = value & 0x7f;
        value >>= 7;
        if (value != 0) byte |= 0x80;
        out += static_cast<char>(byte);
    } while (value != 0);
}

std::string encodeIndex(const std::vector<IndexRecord>& records) {
    std::string out;
    for (const IndexRecord& record : records) {
        appendLeb128(out, record.local.size());
        out += record.local;
        appendLeb128(out, record.remote.size());
        out += record.remote;
    }
    return out;
}

DecodedIndex decodeIndex(std::string_view bytes) {
    DecodedIndex decoded;
    std::size_t at = 0;
    while (at < bytes.size()) {
        IndexRecord record;
        if (!readString(bytes, at, record.local) || !readString(bytes, at, record.remote)) {
            // Complete records read so far are kept; the one cut short is dropped and decoding
            // stops, as the start of the next record cannot be known.
            decoded.damaged = true;
            break;
        }
        decoded.records.push_back(std::move(record));
    }
    return decoded;
}

std::string sha1Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0x0A becomes "0a" and the 20-byte digest
        // becomes 40 characters.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace town::TikoFMK
