// The SDL_mixer device: it opens without a sound card, plays what the
// sources say for as long as they say it, and its mix carries the volumes.
// These run in real time, so the clips are short.

#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio_test_support.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Runs frames of real duration (about 10 ms) on every context until
// `seconds` have passed, calling `check` after each frame with the time
// since the start.
template <class Check>
void runRealTime(std::initializer_list<Context*> contexts, double seconds, Check check) {
    const auto begin = Clock::now();
    auto last = begin;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        const double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        for (Context* c : contexts) c->runFrame(delta);
        const double elapsed = std::chrono::duration<double>(now - begin).count();
        check(elapsed);
        if (elapsed >= seconds) return;
    }
}

AudioSource& speaker(Context& context, ClipRef clip) {
    auto& s = Object::createRoot(context, "Speaker").addComponent<AudioSource>();
    s.setClip(std::move(clip));
    return s;
}

TEST(AudioDevice, OpensOnTheDummyDriverAndAgreesWithTheVirtualBackend) {
    Context device;
    Context virtualOnly;
    device.log().setEchoToStderr(false);
    audio::install(device);
    AudioMixer& mixer = openAudioDevice(device);
    ASSERT_NE(mixer.device(), nullptr) << "the dummy driver always opens";
    EXPECT_EQ(mixer.device()->driverName(), "dummy");
    audio::install(virtualOnly);

    auto clip = makeTone(0.3, "Audio/short", 22050, 1);
    AudioSource& heard = speaker(device, clip);
    AudioSource& silent = speaker(virtualOnly, clip);
    heard.play();
    silent.play();

    int framesCompared = 0;
    bool channelSoundedMidway = true;
    runRealTime({&device, &virtualOnly}, 0.45, [&](double elapsed) {
        ASSERT_EQ(heard.isPlaying(), silent.isPlaying()) << "at " << elapsed << " s";
        ++framesCompared;
        // Away from the clip's end the device channel must match the answer.
        if (elapsed > 0.05 && elapsed < 0.2)
            channelSoundedMidway &= mixer.device()->channelBusy(heard);
        if (elapsed > 0.4) {
            EXPECT_FALSE(heard.isPlaying());
            EXPECT_FALSE(mixer.device()->channelBusy(heard)) << "halted with the clock";
        }
    });
    EXPECT_GT(framesCompared, 10);
    EXPECT_TRUE(channelSoundedMidway);
}

TEST(AudioDevice, LoopingSourcesKeepTheirChannelSoundingUntilStopped) {
    Context context;
    context.log().setEchoToStderr(false);
    audio::install(context);
    AudioMixer& mixer = openAudioDevice(context);
    ASSERT_NE(mixer.device(), nullptr);
    auto clip = makeTone(0.08, "Audio/blip");
    AudioSource& looped = speaker(context, clip);
    AudioSource& loopedLater = speaker(context, clip);
    looped.setLoop(true);
    looped.play();
    loopedLater.play();
    bool switched = false;
    runRealTime({&context}, 0.3, [&](double elapsed) {
        if (elapsed > 0.03 && !switched) {
            loopedLater.setLoop(true);  // while its single pass plays
            switched = true;
        }
    });
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_TRUE(loopedLater.isPlaying());
    EXPECT_TRUE(mixer.device()->channelBusy(looped));
    EXPECT_TRUE(mixer.device()->channelBusy(loopedLater)) << "restarted looping after its pass";
    looped.stop();
    loopedLater.stop();
    EXPECT_FALSE(mixer.device()->channelBusy(looped));
    EXPECT_FALSE(mixer.device()->channelBusy(loopedLater));
}

// Resting in the background holds every channel; coming back resumes what
// was sounding and leaves a source's own pause alone.
TEST(AudioDevice, HoldPausesTheOutputAndReleaseResumesWhatWasSounding) {
    Context context;
    context.log().setEchoToStderr(false);
    audio::install(context);
    AudioMixer& mixer = openAudioDevice(context);
    ASSERT_NE(mixer.device(), nullptr);
    AudioDevice& device = *mixer.device();
    auto clip = makeTone(0.08, "Audio/blip");
    AudioSource& music = speaker(context, clip);
    AudioSource& pausedByItself = speaker(context, clip);
    music.setLoop(true);
    pausedByItself.setLoop(true);
    music.play();
    pausedByItself.play();
    context.runFrame(0.01);
    pausedByItself.pause();
    ASSERT_TRUE(device.channelPaused(pausedByItself));
    ASSERT_FALSE(device.channelPaused(music));

    device.hold();
    device.hold();  // twice is once
    EXPECT_TRUE(device.held());
    EXPECT_TRUE(device.channelPaused(music));
    EXPECT_TRUE(device.channelPaused(pausedByItself));
    EXPECT_TRUE(device.channelBusy(music)) << "held, not stopped";

    device.release();
    EXPECT_FALSE(device.held());
    EXPECT_FALSE(device.channelPaused(music));
    EXPECT_TRUE(device.channelBusy(music));
    EXPECT_TRUE(device.channelPaused(pausedByItself)) << "its own pause outlasts the hold";
    device.release();  // nothing held: nothing happens
    EXPECT_TRUE(device.channelPaused(pausedByItself));
    music.stop();
    pausedByItself.stop();
}

TEST(AudioDevice, WithoutAUsableDriverFallsBackToDummy) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    Context context;
    context.log().setEchoToStderr(false);
    audio::install(context);
    AudioMixer& mixer = openAudioDevice(context);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(mixer.device(), nullptr);
    EXPECT_EQ(mixer.device()->driverName(), "dummy");
    bool warned = false;
    for (const auto& line : context.log().recent())
        warned |= line.level == LogLevel::Warning &&
                  line.text.find("silent dummy driver") != std::string::npos;
    EXPECT_TRUE(warned);
}

// The disk driver writes the real mix to a file: the tone is there at full
// listener volume, and nothing at all with the listener at 0.
class DiskMix : public ::testing::Test {
  protected:
    std::vector<std::int16_t> mixOf(float listenerVolume, bool mute, ClipRef clip = nullptr) {
        const auto folder = std::filesystem::path(AUDIO_TEST_TMP_DIR) / "disk";
        std::filesystem::create_directories(folder);
        // One file per test: ctest runs the two tests of this suite at once.
        const auto file =
            folder / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw");
        std::filesystem::remove(file);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        {
            Context context;
            context.log().setEchoToStderr(false);
            audio::install(context);
            AudioMixer& mixer = openAudioDevice(context);
            EXPECT_NE(mixer.device(), nullptr);
            EXPECT_EQ(mixer.device() ? mixer.device()->driverName() : "", "disk");
            AudioListener::setVolume(listenerVolume);
            AudioSource& s = speaker(context, clip ? clip : makeTone(0.15, "Audio/disk"));
            s.setMute(mute);
            s.play();
            runRealTime({&context}, 0.25, [](double) {});
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    static int peak(const std::vector<std::int16_t>& samples) {
        int p = 0;
        for (auto s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    }
};

TEST_F(DiskMix, TheMixCarriesSourceAndListenerVolume) {
    const auto loud = mixOf(1, false);
    ASSERT_GT(loud.size(), 4410u) << "the driver wrote at least 50 ms";
    EXPECT_GT(peak(loud), 8000) << "a half-scale tone reaches the output";
    EXPECT_EQ(peak(mixOf(0, false)), 0) << "listener volume 0 is silence";
    EXPECT_EQ(peak(mixOf(1, true)), 0) << "a muted source is silent";
}

// A mono clip at the device's rate is copied to both sides as it is, sample
// for sample (not through floats, which would take the top bit of precision).
TEST_F(DiskMix, AMonoClipAtTheDeviceRateReachesBothSidesSampleForSample) {
    const auto tone = makeTone(0.15, "Audio/mono");
    const auto mix = mixOf(1, false, tone);
    std::size_t first = 0;
    while (first + 1 < mix.size() && mix[first] == 0 && mix[first + 1] == 0) first += 2;
    const std::size_t frames = std::min<std::size_t>(2000, (mix.size() - first) / 2);
    ASSERT_GT(frames, 1000u) << "the tone reached the output";
    // The tone's first sample is 0: the first sound is its second frame.
    std::size_t differing = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        const std::int16_t expected = tone->samples[f + 1];
        differing += mix[first + 2 * f] != expected || mix[first + 2 * f + 1] != expected;
    }
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace engine::testing
