// Audio sources on the game clock (no device): how long a clip plays,
// looping, stop, restart, pause, the lifecycle of the component, missing
// clips, volumes and the record of started clips.

#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine::testing {
namespace {

// Sixty frames make one second, the length of the clip most tests use. Adding up 1/60 is not exact
// in binary, hence the small tolerances on positions.
constexpr double kFrame = 1.0 / 60.0;

// Every test gets its own context with audio installed and no device opened, so playback is purely
// a matter of clock time and runs as fast as the frames can be stepped.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        context.log().setEchoToStderr(false);
        audio::install(context);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
    // The source becomes active before it has a clip, so its playOnAwake default finds nothing to
    // start. Setting the clip afterwards does not start it either; tests call play() themselves.
    AudioSource& source(ClipRef clip, bool loop = false) {
        auto& s = Object::createRoot(context, "Speaker").addComponent<AudioSource>();
        s.setClip(std::move(clip));
        s.setLoop(loop);
        return s;
    }
    AudioMixer& mixer() { return context.single<AudioMixer>(); }

    Context context;
    ClipRef oneSecond = makeTone(1.0, "Audio/one");
};

// The expected time is the position within the clip: it wraps when looping and is 0 once the clip
// has ended.
struct TimingCase {
    const char* name;
    double timeScale;
    bool loop;
    int framesAfterPlay;
    bool playing;
    double time;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

// A 1 s clip started between frames, then `framesAfterPlay` frames of 1/60 s.
const TimingCase kTimingCases[] = {
    {"half_way", 1, false, 30, true, 0.5},
    {"one_frame_before_the_end", 1, false, 59, true, 59 * kFrame},
    {"ends_when_one_second_of_clock_time_has_passed", 1, false, 60, false, 0},
    {"stopped_at_1_02_s", 1, false, 62, false, 0},
    {"looping_keeps_playing_and_wraps", 1, true, 150, true, 0.5},
    {"time_scale_does_not_slow_sound", 0.25, false, 60, false, 0},
    {"paused_game_clock_still_plays_sound", 0, false, 30, true, 0.5},
};

class AudioTiming : public AudioSourceTest, public ::testing::WithParamInterface<TimingCase> {};

// Sound follows unscaled time: at time scale 0.25 the 1 s clip still ends after 60 frames, and at
// 0 it keeps advancing. Looping for 150 frames is 2.5 s, which leaves the position at 0.5.
TEST_P(AudioTiming, PlaysForTheClipLengthOfUnscaledTime) {
    const TimingCase& c = GetParam();
    context.clock().setTimeScale(c.timeScale);
    // These frames move the clock off zero, so a source that measured from the clock's origin
    // instead of from play() would end too early.
    frames(3);
    AudioSource& s = source(oneSecond, c.loop);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0);
    frames(c.framesAfterPlay);
    EXPECT_EQ(s.isPlaying(), c.playing);
    EXPECT_NEAR(s.time(), c.time, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(AudioSource, AudioTiming, ::testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Started in the render hook of frame 1, the clip has 59 frames behind it at frame 60 and must end
// at frame 61. The frame it starts in does not count.
TEST_F(AudioSourceTest, StartedMidFramePlaysUntilTheClockHasAdvancedTheClipLength) {
    AudioSource& s = source(oneSecond);
    bool seenInLaterHook = false;
    // The hook holds references to locals and stays registered in the context, so no frame may run
    // after this test body ends.
    context.hooks().render.push_back([&] {
        if (context.clock().frameCount() == 1) s.play();
        if (context.clock().frameCount() == 60) seenInLaterHook = s.isPlaying();
    });
    frames(60);
    EXPECT_TRUE(seenInLaterHook) << "59 frames after the start, still playing";
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, StopEndsAndPlayRestartsFromTheBeginning) {
    AudioSource& s = source(oneSecond);
    s.play();
    frames(30);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0);

    s.play();
    frames(45);
    EXPECT_NEAR(s.time(), 0.75, 1e-9);
    // The restart comes at 0.75 s. If the old start were kept, the clip would end 15 frames later
    // instead of 60.
    s.play();  // while playing: back to 0, a full second again
    EXPECT_DOUBLE_EQ(s.time(), 0);
    frames(59);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

// The clip plays 30 frames, rests for 120 and needs exactly 30 more to end. While paused it
// reports isPlaying() false and isPaused() true, and ending clears both.
TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnpaused) {
    AudioSource& s = source(oneSecond);
    s.play();
    frames(30);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    frames(120);
    EXPECT_NEAR(s.time(), 0.5, 1e-9);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    frames(29);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(s.isPaused());

    s.unPause();  // nothing to resume
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.pause();
    s.play();  // play on a paused source starts over
    EXPECT_FALSE(s.isPaused());
    EXPECT_DOUBLE_EQ(s.time(), 0);
}

// At 2.5 s the total time is already past the clip's length, so simply comparing the two would end
// it on the spot. The third pass must run to its own end instead, 30 frames later.
TEST_F(AudioSourceTest, SwitchingLoopOffLetsTheCurrentPassFinish) {
    AudioSource& s = source(oneSecond, true);
    s.play();
    frames(150);  // 2.5 s: in the third pass
    s.setLoop(false);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-9);
    frames(29);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

// Loop is switched on after 30 frames for one source, which at frame 90 is at 1.5 s and so wraps
// to 0.5. The other ended at frame 60, and a later setLoop(true) must not turn its elapsed time
// back into a position.
TEST_F(AudioSourceTest, SwitchingLoopOnKeepsAPlayingClipGoingButRevivesNoEndedOne) {
    AudioSource& playing = source(oneSecond);
    AudioSource& ended = source(oneSecond);
    playing.play();
    ended.play();
    frames(30);
    playing.setLoop(true);
    frames(60);
    EXPECT_TRUE(playing.isPlaying());
    EXPECT_NEAR(playing.time(), 0.5, 1e-9);

    EXPECT_FALSE(ended.isPlaying());
    ended.setLoop(true);
    EXPECT_FALSE(ended.isPlaying());
}

// Setting the clip that is already there must not interrupt it, while a different one stops the
// source and does not start by itself.
TEST_F(AudioSourceTest, ADifferentClipStopsTheSourceAndTheSameClipDoesNot) {
    AudioSource& s = source(oneSecond);
    s.play();
    s.setClip(oneSecond);
    EXPECT_TRUE(s.isPlaying());
    s.setClip(makeTone(2.0, "Audio/two"));
    EXPECT_FALSE(s.isPlaying());
}

// Covers both kinds of nothing to play: no clip, and a clip without samples. The empty one loops
// on purpose, since a length of zero gives no position to wrap to.
TEST_F(AudioSourceTest, MissingOrEmptyClipIsSilentAndRecordsNothing) {
    AudioSource& none = source(nullptr);
    none.play();
    EXPECT_FALSE(none.isPlaying());
    EXPECT_DOUBLE_EQ(none.time(), 0);
    AudioSource& empty = source(std::make_shared<AudioClip>(), true);
    empty.play();
    frames(1);
    EXPECT_FALSE(empty.isPlaying());
    // These calls must be harmless on a source that has no clip and was never playing.
    none.stop();
    none.pause();
    none.unPause();
    EXPECT_TRUE(mixer().started().empty());
}

// A refused play() is not remembered: enabling the source later does not carry it out. Likewise,
// deactivating the object ends playback for good, and activating it again does not resume.
TEST_F(AudioSourceTest, OnlyAnActiveEnabledSourcePlays) {
    Object& speaker = Object::createRoot(context, "Speaker");
    auto& s = speaker.addComponent<AudioSource>();
    // playOnAwake is on by default and would start the clip on enabling, hiding whether the
    // refused play() had been kept.
    s.setPlayOnAwake(false);
    s.setClip(oneSecond);
    s.setEnabled(false);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(context.log().contains(
        LogLevel::Warning, "Audio source on Speaker is disabled or inactive; play() ignored"));

    s.setEnabled(true);
    EXPECT_FALSE(s.isPlaying()) << "without playOnAwake, enabling starts nothing";
    s.play();
    EXPECT_TRUE(s.isPlaying());
    speaker.setActive(false);
    EXPECT_FALSE(s.isPlaying()) << "deactivating the object stops it";
    speaker.setActive(true);
    EXPECT_FALSE(s.isPlaying());
}

// Both the object and the component must be on before playOnAwake acts. Activating the object
// while the component is disabled therefore starts and records nothing.
TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipEachTimeTheSourceIsEnabled) {
    // A source laid out disabled in a scene, switched on when its moment comes.
    Object& intro = Object::createRoot(context, "Intro");
    intro.setActive(false);
    auto& s = intro.addComponent<AudioSource>();
    s.setClip(oneSecond);
    s.setEnabled(false);
    intro.setActive(true);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(mixer().started().empty());

    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    frames(30);
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    EXPECT_DOUBLE_EQ(s.time(), 0) << "from the beginning again";
    // The two enablings count as two starts; the disabling in between adds none.
    EXPECT_EQ(mixer().drainStarted().size(), 2u);
}

// The mixer notes starts in the order they happen: the music, the tap and the restarted tap give
// three. The play() without a clip adds none.
TEST_F(AudioSourceTest, StartedClipsAreRecordedUntilDrained) {
    AudioSource& music = source(oneSecond, true);
    AudioSource& effect = source(makeTone(0.2, "Audio/tap"));
    music.play();
    effect.play();
    frames(5);
    effect.play();  // a restart is a start
    effect.setClip(nullptr);
    effect.play();  // silent: not a start
    // If the ids were equal, the checks below could not tell which source an entry belongs to.
    ASSERT_NE(music.id(), effect.id());

    const auto started = mixer().drainStarted();
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].clip, "Audio/one");
    EXPECT_TRUE(started[0].loop);
    EXPECT_EQ(started[0].source, music.id());
    EXPECT_EQ(started[1].clip, "Audio/tap");
    EXPECT_FALSE(started[1].loop);
    EXPECT_EQ(started[1].source, effect.id());
    EXPECT_EQ(started[2].source, effect.id());
    EXPECT_TRUE(mixer().drainStarted().empty());
}

// Each volume is clamped to 0..1 before the two are multiplied: 1.5 counts as 1, and a negative
// one as 0. Muting gives 0 whatever the volumes are.
TEST_F(AudioSourceTest, HeardVolumeIsSourceVolumeTimesListenerVolumeUnlessMuted) {
    struct Case {
        float volume;
        float listener;
        bool mute;
        float heard;
    };
    const Case cases[] = {
        {1, 1, false, 1},     {0.5f, 1, false, 0.5f}, {0.5f, 0.5f, false, 0.25f},
        {1, 0, false, 0},     {1, 1, true, 0},        {1.5f, 1, false, 1},
        {-0.2f, 1, false, 0}, {1, 2, false, 1},       {0.8f, -1, false, 0},
    };
    // One source serves all cases, so each case sets all three inputs and nothing is left over
    // from the one before.
    AudioSource& s = source(oneSecond);
    for (const Case& c : cases) {
        s.setVolume(c.volume);
        s.setMute(c.mute);
        AudioListener::setVolume(c.listener);
        EXPECT_FLOAT_EQ(s.effectiveVolume(), c.heard)
            << c.volume << " x " << c.listener << (c.mute ? " muted" : "");
    }
    // The static listener calls and this context's mixer must agree on a single value.
    AudioListener::setVolume(0.3f);
    EXPECT_FLOAT_EQ(mixer().listenerVolume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
}

// Volume changes only what is heard. The clip goes on in time, so turning the listener up again
// would find it further along.
TEST_F(AudioSourceTest, ListenerVolumeZeroSilencesButDoesNotStopSources) {
    AudioSource& s = source(oneSecond);
    s.play();
    AudioListener::setVolume(0);
    frames(30);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.volume(), 1) << "the source's own volume is untouched";
}

// Sets fields by name the way a template does.
class FieldSetter final : public FieldVisitor {
  public:
    ClipRef clip;
    void visit(std::string_view name, bool& v) override {
        // Each value differs from the component's default, so a field that is visited but not
        // bound to the real member shows up in the checks.
        if (name == "loop" || name == "mute") v = true;
        if (name == "playOnAwake") v = false;
        seen.emplace_back(name);
    }
    void visit(std::string_view name, float& v) override {
        // This is out of range on purpose, to test that the value is clamped even when it is
        // written straight into the field.
        if (name == "volume") v = 3.0f;
        seen.emplace_back(name);
    }
    void visit(std::string_view name, ClipRef& v) override {
        v = clip;
        seen.emplace_back(name);
    }
    // Fields of the kinds below are neither set nor noted in the list of seen names.
    void visit(std::string_view, int&) override {}
    void visit(std::string_view, std::string&) override {}
    void visit(std::string_view, Vec2&) override {}
    void visit(std::string_view, Vec3&) override {}
    void visit(std::string_view, Color&) override {}
    void visit(std::string_view, std::vector<std::string>&) override {}
    void visitEnum(std::string_view, int&, const EnumInfo&) override {}
    void visit(std::string_view, Handle<Object>&) override {}
    void visit(std::string_view, std::vector<Handle<Object>>&) override {}
    void visit(std::string_view, ComponentRefBase&) override {}
    void visit(std::string_view, SpriteRef&) override {}
    void visit(std::string_view, TemplateRef&) override {}
    std::vector<std::string> seen;
};

TEST_F(AudioSourceTest, TemplatesNameTheComponentsAndTheirFields) {
    // The fixture has already installed audio, so this second call also checks that installing
    // twice on one context is accepted.
    audio::install(context);
    ASSERT_TRUE(context.registry().has("AudioListener"));
    auto component = context.registry().create("AudioSource");
    auto* s = dynamic_cast<AudioSource*>(component.get());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->playOnAwake());
    EXPECT_FLOAT_EQ(s->volume(), 1);

    FieldSetter setter;
    setter.clip = oneSecond;
    s->visitFields(setter);
    // The comparison fixes the order in which the fields are visited as well as their names.
    EXPECT_EQ(setter.seen,
              (std::vector<std::string>{"clip", "mute", "playOnAwake", "loop", "volume"}));
    EXPECT_EQ(s->clip(), oneSecond);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->mute());
    EXPECT_FALSE(s->playOnAwake());
    EXPECT_FLOAT_EQ(s->volume(), 1) << "clamped to 0..1";
}

}  // namespace
}  // namespace engine::testing
