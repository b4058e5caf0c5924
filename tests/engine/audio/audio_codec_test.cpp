// Decoding WAV and Ogg Vorbis bytes into clips: the formats the assets use,
// files cut short, and bytes that are no audio file at all.

#include "engine/audio/audio_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio_test_support.h"

namespace engine::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// One WAV input and its outcome. The problem text is looked for inside the decoder's message, and
// a case can expect both samples and a problem, as a truncated file does.
struct WavCase {
    const char* name;
    WavSpec spec;
    Samples samples;  // expected; empty means no clip
    const char* problem = "";
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }

WavSpec mono16(Bytes data) { return {.data = std::move(data)}; }

// 8-bit WAV samples are unsigned around 128 and are widened as (value - 128) * 256, so 0 becomes
// -32768 and 255 becomes 32512. A 16-bit stereo frame takes 4 bytes: of the 5 bytes in the partial
// frame case, four give {1, 2} and the last is dropped.
const WavCase kWavCases[] = {
    {"mono16", mono16(pcm16({0, 1000, -1000, 32767, -32768})), {0, 1000, -1000, 32767, -32768}},
    {"stereo16", {.channels = 2, .rate = 44100, .data = pcm16({1, -2, 3, -4})}, {1, -2, 3, -4}},
    {"mono8", {.bits = 8, .data = {0, 128, 255}}, {-32768, 0, 32512}},
    {"stereo8", {.channels = 2, .bits = 8, .data = {128, 0, 255, 128}}, {0, -32768, 32512, 0}},
    {"odd_chunk_before_data_is_skipped_with_its_pad_byte",
     {.data = pcm16({7, 8}), .extraChunk = true},
     {7, 8}},
    {"extensible_header_with_pcm", {.data = pcm16({5, 6}), .extensible = true}, {5, 6}},
    {"data_cut_short_keeps_what_is_there",
     {.data = pcm16({1, 2, 3}), .claimedDataSize = 400},
     {1, 2, 3},
     "data truncated: 6 of 400 bytes"},
    {"partial_last_frame_is_dropped",
     {.channels = 2, .data = {1, 0, 2, 0, 3}, .claimedDataSize = 8},
     {1, 2},
     "data truncated"},
    {"no_whole_frame_left", {.data = {1}, .claimedDataSize = 400}, {}, "no whole sample frame"},
    {"float_samples", {.formatTag = 3, .bits = 32, .data = Bytes(8, 0)}, {}, "PCM only"},
    {"extensible_float",
     {.formatTag = 3, .bits = 32, .data = Bytes(8, 0), .extensible = true},
     {},
     "PCM only"},
    {"24_bit", {.bits = 24, .data = Bytes(6, 0)}, {}, "sample size 24"},
    {"six_channels", {.channels = 6, .data = Bytes(24, 0)}, {}, "channel count 6"},
    {"rate_zero", {.rate = 0, .data = pcm16({1})}, {}, "sample rate 0"},
};

class WavDecode : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecode, GivesTheSamplesOrNothing) {
    const WavCase& c = GetParam();
    std::string problem;
    auto clip = decodeAudio(wavBytes(c.spec), "Audio/test", &problem);
    // This check comes before the early return so that it covers failures and truncated clips
    // alike.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    if (c.samples.empty()) {
        EXPECT_EQ(clip, nullptr);
        EXPECT_FALSE(problem.empty());
        return;
    }
    ASSERT_NE(clip, nullptr) << problem;
    EXPECT_EQ(clip->path, "Audio/test");
    EXPECT_EQ(clip->channels, c.spec.channels);
    EXPECT_EQ(clip->sampleRate, c.spec.rate);
    EXPECT_EQ(clip->samples, c.samples);
    // The sample vector counts all channels, so the length divides by channels first: four stereo
    // samples are two frames. The case with rate 0 expects no samples and has returned before this
    // division.
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(),
                     static_cast<double>(c.samples.size()) / c.spec.channels / c.spec.rate);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AudioCodec, WavDecode, ::testing::ValuesIn(kWavCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Twelve bytes are just the RIFF tag, its size and the WAVE tag, with no chunk behind them.
Bytes headerOnly() {
    Bytes b = wavBytes(mono16(pcm16({1, 2})));
    b.resize(12);
    return b;
}

Bytes formatWithoutData() {
    Bytes b = wavBytes(mono16({}));
    b.resize(b.size() - 8);  // drop the empty data chunk's header
    return b;
}

// The format chunk's body starts at byte 20, after 12 bytes of preamble and 8 of chunk header, so
// cutting at 30 leaves ten bytes of it.
Bytes formatChunkCut() {
    Bytes b = wavBytes(mono16(pcm16({1, 2})));
    b.resize(30);  // inside the fmt chunk
    return b;
}

// The cases stop the decoder at successive stages: no known file type, no format chunk, no data
// chunk, then damaged contents. Each must give null together with a message that tells the stage.
TEST(AudioCodec, BytesThatAreNoAudioFileGiveNoClip) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"empty", {}, "not a WAV or Ogg Vorbis file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV"},
        {"riff_only", {'R', 'I', 'F', 'F'}, "not a WAV"},
        {"riff_of_another_kind", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAV"},
        {"header_only", headerOnly(), "no format chunk"},
        {"format_without_data", formatWithoutData(), "no data chunk"},
        {"format_chunk_cut", formatChunkCut(), "format chunk too short"},
        {"ogg_magic_then_garbage", {'O', 'g', 'g', 'S', 0, 2, 1, 2, 3, 4, 5, 6, 7, 8}, "Ogg"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(decodeAudio(c.bytes, "Audio/bad", &problem), nullptr) << c.name;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(AudioCodec, RandomBytesBehindAWavHeaderNeverCrash) {
    // Noise after a valid RIFF/WAVE preamble walks through arbitrary chunk sizes.
    std::srand(7);
    for (int round = 0; round < 200; ++round) {
        Bytes bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        const int extra = std::rand() % 64;
        for (int i = 0; i < extra; ++i) bytes.push_back(static_cast<std::uint8_t>(std::rand()));
        // Random bytes would hardly ever spell a format tag, so even rounds plant one to get the
        // noise into the format parsing. The size check ensures that four bytes exist at offset
        // 12.
        if (round % 2 == 0 && bytes.size() >= 16) std::copy_n("fmt ", 4, bytes.begin() + 12);
        std::string problem;
        auto clip = decodeAudio(bytes, "Audio/noise", &problem);
        // Noise may happen to decode, so a clip is accepted; only a refusal has to come with a
        // reason.
        if (!clip) {
            EXPECT_FALSE(problem.empty());
        }
    }
}

// Ogg files come from sox at test time, so the test pins the decoder against
// the same tool that makes the game's sounds.
class OggDecode : public ::testing::Test {
  protected:
    // Skipping in SetUp keeps the test body from running at all. The folder carries the test's
    // name, so tests running at once do not share clip.ogg, and it is emptied first so that an old
    // file cannot pass for a new one.
    void SetUp() override {
        if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is missing";
        folder_ = std::filesystem::path(AUDIO_TEST_TMP_DIR) /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }

    // The arguments stand before the output file, where sox reads them as that file's format, and
    // the sound is generated without any input. The check on the command is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    Bytes soxOgg(const std::string& args) {
        const auto file = folder_ / "clip.ogg";
        const std::string command =
            "sox -n " + args + " '" + file.string() + "' synth 0.25 sine 440 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder_;
};

TEST_F(OggDecode, MonoAndStereoFilesDecodeAtTheirOwnRate) {
    struct Case {
        const char* args;
        int rate;
        int channels;
    };
    for (const Case c : {Case{"-r 22050 -c 1", 22050, 1}, Case{"-r 44100 -c 2", 44100, 2}}) {
        std::string problem;
        auto clip = decodeAudio(soxOgg(c.args), "Audio/ogg", &problem);
        ASSERT_NE(clip, nullptr) << c.args << ": " << problem;
        EXPECT_TRUE(problem.empty()) << problem;
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_NEAR(clip->lengthSeconds(), 0.25, 0.01) << c.args;
        const auto [lo, hi] = std::minmax_element(clip->samples.begin(), clip->samples.end());
        // The subtraction is done in int, so a range beyond 16 bits does not overflow. A
        // full-scale sine spans nearly 65535, silence 0.
        EXPECT_GT(*hi - *lo, 32767) << "a full-scale sine, not silence";
    }
}

// How much survives depends on where the cut falls in the Ogg stream, so both outcomes are
// allowed: a clip shorter than the original, or none with a reason.
TEST_F(OggDecode, FileCutInHalfGivesAShorterClipOrNone) {
    Bytes bytes = soxOgg("-r 22050 -c 1");
    ASSERT_GT(bytes.size(), 200u);
    bytes.resize(bytes.size() / 2);
    std::string problem;
    auto clip = decodeAudio(bytes, "Audio/cut", &problem);
    if (clip) {
        EXPECT_LT(clip->lengthSeconds(), 0.25);
    } else {
        EXPECT_FALSE(problem.empty());
    }
}

}  // namespace
}  // namespace engine::testing
