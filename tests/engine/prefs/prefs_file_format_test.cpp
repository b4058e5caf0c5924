/*
 * Encodes a small set of entries, damages the bytes and checks that decoding refuses them. Plain
 * damage, such as a cut or a flipped byte, is left for the decoder to find with the stored
 * checksum in place. Structural damage is followed by a recomputed checksum, so the refusal has to
 * come from the checks on the records themselves.
 */
#include "engine/prefs/prefs_file_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace format = prefs_file_format;

// Offsets inside an encoding of sampleEntries(): header fields, then the first
// record ("a": text "x\0y").
constexpr std::size_t kCountOffset = 12;
// The count takes bytes 12 to 15, the type byte 16, the key size bytes 17 to 20, and the key
// itself starts at 21.
constexpr std::size_t kFirstTypeOffset = 16;
constexpr std::size_t kFirstKeySizeOffset = 17;

// The explicit length 3 keeps the zero byte and the "y" after it; without it the string would end
// at "x". The other entries cover a key with a newline and a quote, a negative number and
// multi-byte text.
PreferenceEntries sampleEntries() {
    return {{"a", std::string("x\0y", 3)}, {"b\n\"", -7}, {"住房", std::string("图书馆")}};
}

void putU32At(std::string& bytes, std::size_t offset, std::uint32_t value) {
    // Lowest byte first: 4 is stored as 04 00 00 00.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Recomputes the trailing checksum so that only the structural checks can
// catch the change.
void reseal(std::string& bytes) {
    const std::size_t body = bytes.size() - 4;
    putU32At(bytes, body, format::crc32(std::string_view(bytes).substr(0, body)));
}

TEST(PrefsFileFormat, crc32_matches_the_standard_check_values) {
    EXPECT_EQ(format::crc32(""), 0u);
    EXPECT_EQ(format::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(format::crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(PrefsFileFormat, decode_gives_back_what_was_encoded) {
    const format::Decoded decoded = format::decode(format::encode(sampleEntries()));
    ASSERT_TRUE(decoded.ok) << decoded.problem;
    EXPECT_EQ(decoded.entries, sampleEntries());

    const format::Decoded empty = format::decode(format::encode({}));
    ASSERT_TRUE(empty.ok) << empty.problem;
    EXPECT_TRUE(empty.entries.empty());
}

TEST(PrefsFileFormat, every_truncation_is_rejected) {
    const std::string bytes = format::encode(sampleEntries());
    // Starts with an empty input and stops one byte short of the full encoding.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(format::decode(bytes.substr(0, length)).ok) << "length " << length;
    }
}

TEST(PrefsFileFormat, every_changed_byte_is_rejected) {
    const std::string bytes = format::encode(sampleEntries());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // Flips the lowest bit, the highest bit and all bits. The loop also reaches the checksum's
        // own four bytes.
        for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            EXPECT_FALSE(format::decode(changed).ok) << "byte " << at << " xor " << int{flip};
        }
    }
}

TEST(PrefsFileFormat, records_that_do_not_add_up_are_rejected_despite_a_good_checksum) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
    };
    // The sample holds three entries, so counts of 4 and 2 are both wrong. The huge key size would
    // wrap in 32-bit arithmetic: 21 + 0xFFFFFFF0 gives 5, which looks like a position inside the
    // file. Turning the first key from "a" into "z" puts it after the key that starts with "b".
    const std::vector<Case> cases = {
        {"one entry more than stored", [](std::string& b) { putU32At(b, kCountOffset, 4); }},
        {"one entry fewer than stored", [](std::string& b) { putU32At(b, kCountOffset, 2); }},
        {"unknown value type", [](std::string& b) { b[kFirstTypeOffset] = 9; }},
        {"integer type on a text record", [](std::string& b) { b[kFirstTypeOffset] = 1; }},
        {"key longer than the file",
         [](std::string& b) { putU32At(b, kFirstKeySizeOffset, 0xFFFFFFF0u); }},
        {"keys out of order", [](std::string& b) { b[kFirstKeySizeOffset + 4] = 'z'; }},
    };
    for (const Case& c : cases) {
        std::string bytes = format::encode(sampleEntries());
        c.change(bytes);
        reseal(bytes);
        const format::Decoded decoded = format::decode(bytes);
        EXPECT_FALSE(decoded.ok) << c.name;
        EXPECT_FALSE(decoded.problem.empty()) << c.name;
    }
}

}  // namespace
}  // namespace engine
