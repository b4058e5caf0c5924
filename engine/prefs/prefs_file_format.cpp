/*
 * Turns the preference entries into one checksummed byte string and back. The layout is the magic,
 * payload size, entry count, records and a CRC-32, with numbers stored least significant byte
 * first. encode() works out the size up front and fills one buffer through an advancing pointer.
 * decode() checks length, magic, size and checksum before RecordReader parses a record, and a
 * failure at any step returns a problem text with no entries rather than a partial set.
 */
#include "engine/prefs/prefs_file_format.h"

#include <zlib.h>

#include <cstring>

namespace engine::prefs_file_format {
namespace {

static_assert(sizeof(int) == 4, "integer entries are stored as 32 bits");

constexpr std::string_view kMagic = "TTPREFS1";
// 8 + 4 + 4 = 16 bytes. With the checksum, an empty store takes 20 bytes, the least that decode()
// accepts.
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + 4;
constexpr std::size_t kChecksumSize = 4;
constexpr std::uint8_t kIntType = 1;
constexpr std::uint8_t kTextType = 2;

// Writes the same bytes whatever the machine's byte order: 258 becomes 02 01 00 00. The caller's
// pointer moves on by 4, and the buffer must have room.
void putU32(char*& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void putBytes(char*& out, std::string_view bytes) {
    putU32(out, static_cast<std::uint32_t>(bytes.size()));
    std::memcpy(out, bytes.data(), bytes.size());
    out += bytes.size();
}

std::uint32_t getU32(const char* in) {
    std::uint32_t value = 0;
    // Going through unsigned char keeps a byte such as 0xFF from being sign-extended over the
    // higher bits.
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t{static_cast<unsigned char>(in[i])} << (8 * i);
    return value;
}

// Has to match what encode() writes for a record, because it sizes a buffer that is filled without
// bounds checks. Key "hp" with the integer 100 takes 1 + 4 + 2 + 4 = 11 bytes.
std::size_t recordSize(const std::string& key, const PreferenceValue& value) {
    const std::size_t valueSize =
        std::holds_alternative<int>(value) ? 4 : 4 + std::get<std::string>(value).size();
    return 1 + 4 + key.size() + valueSize;
}

// Walks the records of a payload whose checksum already matched; any record
// that runs past the end or has an unknown type makes the whole payload bad.
class RecordReader {
  public:
    explicit RecordReader(std::string_view payload) : rest_(payload) {}

    bool atEnd() const { return rest_.empty(); }

    bool readByte(std::uint8_t& out) {
        if (rest_.empty()) return false;
        out = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return true;
    }

    bool readU32(std::uint32_t& out) {
        if (rest_.size() < 4) return false;
        out = getU32(rest_.data());
        rest_.remove_prefix(4);
        return true;
    }

    bool readBytes(std::string& out) {
        std::uint32_t size = 0;
        // The stored size is compared with the bytes left before the copy: a size of 10 with 6
        // bytes left fails.
        if (!readU32(size) || rest_.size() < size) return false;
        out.assign(rest_.data(), size);
        rest_.remove_prefix(size);
        return true;
    }

    bool readValue(std::uint8_t type, PreferenceValue& out) {
        if (type == kIntType) {
            std::uint32_t bits = 0;
            if (!readU32(bits)) return false;
            // Undoes the cast in encode(): -1 is stored as 0xFFFFFFFF and comes back as -1.
            out = static_cast<int>(bits);
            return true;
        }
        if (type != kTextType) return false;
        std::string text;
        if (!readBytes(text)) return false;
        out = std::move(text);
        return true;
    }

  private:
    std::string_view rest_;
};

Decoded damaged(std::string problem) { return Decoded{false, {}, std::move(problem)}; }

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    return static_cast<std::uint32_t>(::crc32_z(0, data, bytes.size()));
}

std::string encode(const PreferenceEntries& entries) {
    std::size_t payloadSize = 0;
    for (const auto& [key, value] : entries) payloadSize += recordSize(key, value);

    std::string bytes(kHeaderSize + payloadSize + kChecksumSize, '\0');
    char* out = bytes.data();
    std::memcpy(out, kMagic.data(), kMagic.size());
    out += kMagic.size();
    putU32(out, static_cast<std::uint32_t>(payloadSize));
    putU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value)) {
            *out++ = static_cast<char>(kIntType);
            putBytes(out, key);
            putU32(out, static_cast<std::uint32_t>(*number));
        } else {
            *out++ = static_cast<char>(kTextType);
            putBytes(out, key);
            putBytes(out, std::get<std::string>(value));
        }
    }
    // Covers the header and the records but not its own four bytes, so it has to come after
    // everything else is in the buffer.
    putU32(out, crc32(std::string_view(bytes).substr(0, bytes.size() - kChecksumSize)));
    return bytes;
}

Decoded decode(std::string_view bytes) {
    if (bytes.size() < kHeaderSize + kChecksumSize) return damaged("too short");
    if (bytes.substr(0, kMagic.size()) != kMagic) return damaged("not a preferences file");
    // Held in 64 bits so that adding the header and checksum sizes to a value near 0xFFFFFFFF
    // cannot wrap round.
    const std::uint64_t payloadSize = getU32(bytes.data() + kMagic.size());
    const std::uint32_t entryCount = getU32(bytes.data() + kMagic.size() + 4);
    if (kHeaderSize + payloadSize + kChecksumSize != bytes.size()) {
        return damaged("size does not match its header");
    }
    const std::string_view checked = bytes.substr(0, bytes.size() - kChecksumSize);
    if (crc32(checked) != getU32(bytes.data() + checked.size())) {
        return damaged("checksum mismatch");
    }

    Decoded decoded{true, {}, {}};
    RecordReader reader(bytes.substr(kHeaderSize, payloadSize));
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        std::uint8_t type = 0;
        std::string key;
        PreferenceValue value;
        if (!reader.readByte(type) || !reader.readBytes(key) || !reader.readValue(type, value)) {
            return damaged("bad entry record");
        }
        // Keys must rise strictly, which also rules out duplicates: "a" after "a" or after "b" is
        // refused. It also makes end() the right insertion hint below.
        if (!decoded.entries.empty() && key <= decoded.entries.rbegin()->first) {
            return damaged("keys out of order");
        }
        decoded.entries.emplace_hint(decoded.entries.end(), std::move(key), std::move(value));
    }
    // Catches an entry count smaller than the records present; a count that is too large already
    // fails in the loop when the bytes run out.
    if (!reader.atEnd()) return damaged("bad entry record");
    return decoded;
}

}  // namespace engine::prefs_file_format
