// The audio manager's pool, play modes, stops, pause and resume, timed
// stops and volumes, on the virtual audio backend.

#include "game/audio/audio_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/context.h"
#include "engine/core/object.h"

namespace town {
namespace {

// Drives one AudioManager on a simulated context, a sixtieth of a second per frame, and reads the
// outcome from its public fields. The fixture gives it silent clips of known length, so whether a
// sound has ended follows from the number of frames run. Tests start music with Play and effects
// with AddPlay, advance time with frames, then count the sources that play a clip. Time moves only
// through runFrame, so the order of requests and frames decides the results.
constexpr double kFrame = 1.0 / 60.0;

engine::ClipRef makeClip(const std::string& path, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->path = path;
    clip->sampleRate = 1000;
    clip->channels = 1;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0);
    return clip;
}

class AudioManagerTest : public ::testing::Test {
  protected:
    engine::Context context;
    // Members initialise in declaration order, so the context above must stay declared before the
    // manager that is created in it.
    AudioManager& manager =
        engine::Object::createRoot(context, "AudioManager").addComponent<AudioManager>();
    engine::ClipRef title = makeClip("Audio/背景音乐/片头", 30);
    engine::ClipRef cheer = makeClip("Audio/游戏音效/欢呼_1", 1);
    engine::ClipRef error = makeClip("Audio/游戏音效/错误", 0.5);

    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
    int playingCount(const engine::ClipRef& clip) const {
        int n = 0;
        // Each match adds 1, as a bool converts to a number. The null check stands first so that
        // an empty slot is skipped and not read.
        for (const auto& s : manager.audios) n += s && s->isPlaying() && s->clip() == clip;
        return n;
    }
};

TEST_F(AudioManagerTest, CreationMakesTheMusicSourceAndRegistersTheInstance) {
    EXPECT_EQ(AudioManager::Main(), &manager);
    ASSERT_EQ(manager.audios.size(), 1u);
    // Music holds index 0 from the start, so the effect sources made later begin at index 1; the
    // tests below index the pool on that basis.
    EXPECT_EQ(manager.audios[0], manager.audio);
    EXPECT_FLOAT_EQ(manager.audio->volume(), 1.0f);
    EXPECT_TRUE(manager.object().keptAcrossSceneLoads());
    EXPECT_NE(manager.object().getComponent<engine::AudioListener>(), nullptr);
}

TEST_F(AudioManagerTest, MusicModesTable) {
    struct Case {
        const char* name;
        AudioMode second;
        bool restarted;
    };
    const Case cases[] = {{"loop keeps it", AudioMode::loop, false},
                          {"always keeps it", AudioMode::always, false},
                          {"now restarts", AudioMode::now, true}};
    for (const auto& c : cases) {
        engine::Context fresh;
        auto& m = engine::Object::createRoot(fresh, "AudioManager").addComponent<AudioManager>();
        m.Play(title, AudioMode::loop, 0);
        // Sixty frames bring the 30 second clip about one second in, so a restart shows as a
        // smaller time and a kept play as the same time.
        for (int i = 0; i < 60; ++i) fresh.runFrame(kFrame);
        const double before = m.audio->time();
        m.Play(title, c.second, 0);
        EXPECT_EQ(m.audio->time() < before, c.restarted) << c.name;
        EXPECT_TRUE(m.audio->isPlaying()) << c.name;
    }
}

TEST_F(AudioManagerTest, LoopRequestOnTheSameUnloopedClipLeavesItUnlooped) {
    manager.PlayNow(title);
    // The clip is already playing, so the request keeps that play as it is and does not switch
    // looping on.
    manager.PlayLoop(title);
    EXPECT_FALSE(manager.audio->loop());
}

TEST_F(AudioManagerTest, BusyPoolGrowsByExactlyOneSourceNamedSource) {
    manager.Play(title, AudioMode::loop, 0);
    manager.AddPlay(cheer, 0);
    ASSERT_EQ(manager.audios.size(), 2u);
    EXPECT_EQ(manager.audios[1]->object().name(), "Source");
    EXPECT_EQ(manager.audios[1]->object().parent(), &manager.object());
    manager.AddPlay(cheer, 0);
    EXPECT_EQ(manager.audios.size(), 3u);
    frames(70);  // the cheers have ended: both effect sources are reused
    manager.AddPlay(cheer, 0);
    manager.AddPlay(error, 0);
    EXPECT_EQ(manager.audios.size(), 3u);
}

TEST_F(AudioManagerTest, AlwaysEffectIsDroppedWhileTheClipSoundsAnywhere) {
    manager.AddPlay(error, AudioMode::always, 0);
    manager.AddPlay(error, AudioMode::always, 0);
    EXPECT_EQ(playingCount(error), 1);
    // The idle music source took the first one.
    EXPECT_EQ(manager.audio->clip(), error);
    // Forty frames are about 0.67 seconds, longer than the 0.5 second clip, so the next request
    // finds it silent and plays it.
    frames(40);
    manager.AddPlay(error, AudioMode::always, 0);
    EXPECT_EQ(playingCount(error), 1);
}

TEST_F(AudioManagerTest, EffectOnTheIdleMusicSourceSetsItsVolumeForLaterMusic) {
    // Volumes are given in percent: 40 becomes 0.4 on the source.
    manager.Yinxiao(40);
    manager.AddPlay(cheer, 0);
    EXPECT_EQ(manager.audio->clip(), cheer);
    frames(70);
    // Play leaves the source's volume alone, so the music takes over the effect's 0.4 until Bgm
    // writes its own value.
    manager.Play(title, AudioMode::loop, 0);
    EXPECT_FLOAT_EQ(manager.audio->volume(), 0.4f);
    manager.Bgm(50);
    EXPECT_FLOAT_EQ(manager.audio->volume(), 0.5f);
}

TEST_F(AudioManagerTest, StopClipStopsTheFirstPlayingOnlyAndStopAllStopsEvery) {
    manager.Play(title, AudioMode::loop, 0);
    manager.AddPlay(cheer, 0);
    manager.AddPlay(cheer, 0);
    ASSERT_EQ(playingCount(cheer), 2);
    // The search follows pool order, so the play at index 1 ends and the one at index 2 goes on.
    manager.Stop(cheer);
    EXPECT_EQ(playingCount(cheer), 1);
    EXPECT_FALSE(manager.audios[1]->isPlaying());
    EXPECT_TRUE(manager.audios[2]->isPlaying());
    // Brings the count back to two, so that StopAll has more than one source to stop.
    manager.AddPlay(cheer, 0);
    manager.StopAll(cheer);
    EXPECT_EQ(playingCount(cheer), 0);
    EXPECT_TRUE(manager.audio->isPlaying());
    manager.StopAll();
    EXPECT_FALSE(manager.audio->isPlaying());
}

TEST_F(AudioManagerTest, PauseAllAndResumeRestartFromTheBeginning) {
    manager.Play(title, AudioMode::loop, 0);
    manager.AddPlay(cheer, 0);
    frames(30);
    manager.PauseAll();
    EXPECT_FALSE(manager.audio->isPlaying());
    EXPECT_EQ(manager.isPause.size(), 2u);
    // The second call finds nothing playing and must keep the two remembered sources, or the
    // resume below would have nothing to restart.
    manager.PauseAll();
    EXPECT_EQ(manager.isPause.size(), 2u) << "nothing was started again in between";
    manager.PauseAudioPlay();
    EXPECT_TRUE(manager.audio->isPlaying());
    // Half a second had been played before the pause, so a time near zero means a restart and not
    // a continuation.
    EXPECT_LT(manager.audio->time(), 0.01);
    EXPECT_TRUE(manager.isPause.empty());
}

TEST_F(AudioManagerTest, TimedStopActsOnWhateverPlaysTheClipWhenTimeIsUp) {
    auto longCheer = makeClip("Audio/游戏音效/合成", 5);
    manager.Play(title, AudioMode::loop, 0);
    manager.AddPlay(cheer, 0);  // grows the pool: a retry after growing arms no timer
    // Frees the grown source, so the next request finds an idle one and its timer is armed.
    manager.audios[1]->stop();
    manager.AddPlay(longCheer, 1.0f);  // timer armed for this clip
    manager.audios[1]->stop();
    manager.AddPlay(longCheer, 0);  // now plays on the same or another source
    frames(30);
    EXPECT_EQ(playingCount(longCheer), 1);
    // Now 65 frames, about 1.08 seconds, have passed since the timer was armed. The second play
    // gave no stop time and its clip lasts 5 seconds, so only the first request's timer can have
    // ended it.
    frames(35);
    EXPECT_EQ(playingCount(longCheer), 0);
    EXPECT_TRUE(manager.audio->isPlaying()) << "music untouched";
}

TEST_F(AudioManagerTest, StopTimeOfARequestThatGrewThePoolIsNotArmed) {
    manager.Play(title, AudioMode::loop, 0);
    manager.AddPlay(cheer, 0.5f);
    // About 0.67 seconds is past the requested 0.5 but short of the clip's full second, so a sound
    // still playing means no timer ran.
    frames(40);
    EXPECT_EQ(playingCount(cheer), 1);
}

TEST_F(AudioManagerTest, YinxiaoDoesNotChangeWhatIsAlreadySounding) {
    manager.Play(title, AudioMode::loop, 0);
    manager.AddPlay(cheer, 0);
    manager.Yinxiao(10);
    EXPECT_FLOAT_EQ(manager.audios[1]->volume(), 1.0f);
}

TEST_F(AudioManagerTest, MissingClipIsSilentAndHarmless) {
    manager.AddPlay(engine::ClipRef{}, 0);
    manager.Play(engine::ClipRef{}, AudioMode::loop, 0);
    manager.Stop(engine::ClipRef{});
    EXPECT_FALSE(manager.audio->isPlaying());
}

}  // namespace
}  // namespace town
