/*
 * Plays music and effects through a pool of audio sources. The Play family drives the music source
 * held in audio, while the AddPlay family searches the pool for an idle source and grows it when
 * there is none. Path overloads resolve the clip first and then join the clip overloads. Timed
 * stops run as coroutines on this behaviour. awake must run first, since it publishes the instance
 * and creates the music source.
 */
#include "game/audio/audio_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/resources/resources.h"

namespace town {

namespace {

// Held in the engine context, so each context has its own current manager; the last one to awake
// takes the slot.
struct AudioManagerSlot {
    engine::Handle<AudioManager> main;
};

engine::Coroutine waitThenRun(double seconds, std::function<void()> action) {
    co_await engine::waitSeconds(seconds);
    action();
}

}  // namespace

AudioManager* AudioManager::Main() {
    return engine::Context::current().single<AudioManagerSlot>().main.get();
}

void AudioManager::visitFields(engine::FieldVisitor& v) {
    v.visit("bgm", bgm);
    v.visit("yinxiao", yinxiao);
}

void AudioManager::awake() {
    audios.clear();
    context().single<AudioManagerSlot>().main = engine::Handle<AudioManager>(this);
    auto& music = object().addComponent<engine::AudioSource>();
    // Switched off so that the source stays silent until a Play call starts it.
    music.setPlayOnAwake(false);
    audio = engine::Handle<engine::AudioSource>(&music);
    audios.push_back(audio);
    object().keepAcrossSceneLoads();
    if (!object().getComponent<engine::AudioListener>()) object().addComponent<engine::AudioListener>();
    // Must follow the assignment of audio, because Bgm sets a volume only when that handle is
    // filled.
    Bgm(100);
    yinxiao = 100;
}

engine::ClipRef AudioManager::load(const std::string& path) {
    auto* resources = context().findSingle<engine::Resources>();
    // Without a resource service the clip is null, and callers pass it on as it is.
    return resources ? resources->clip("Audio/" + path) : nullptr;
}

engine::ClipRef AudioManager::Audio() const { return audio ? audio->clip() : nullptr; }

void AudioManager::Play(const std::string& path, AudioMode mode, float time) {
    Play(load(path), mode, time);
}

void AudioManager::Play(const engine::ClipRef& clip, AudioMode mode, float time) {
    switch (mode) {
        case AudioMode::now:
            PlayNow(clip);
            break;
        case AudioMode::always:
            PlayAlways(clip);
            break;
        case AudioMode::loop:
            PlayLoop(clip);
            break;
        default:
            break;
    }
    // A time of 0 means no timed stop.
    if (time != 0) WaittimeToStop(clip, time);
}

// Calls play even when the same clip is already running, unlike PlayAlways and PlayLoop, which
// leave it undisturbed.
void AudioManager::PlayNow(const engine::ClipRef& clip) {
    if (!audio) return;
    if (audio->clip() != clip) audio->setClip(clip);
    audio->setLoop(false);
    audio->play();
}

void AudioManager::PlayAlways(const engine::ClipRef& clip) {
    if (!audio || (audio->isPlaying() && audio->clip() == clip)) return;
    PlayNow(clip);
}

void AudioManager::PlayLoop(const engine::ClipRef& clip) {
    // A clip that is already playing is left alone, including its current loop setting.
    if (!audio || (audio->isPlaying() && audio->clip() == clip)) return;
    if (audio->clip() != clip) audio->setClip(clip);
    audio->setLoop(true);
    audio->play();
}

void AudioManager::AddPlay(const std::string& path, float time) { AddPlay(load(path), time); }

void AudioManager::AddPlay(const std::string& path, AudioMode mode, float time) {
    AddPlay(load(path), mode, time);
}

void AudioManager::AddPlay(const engine::ClipRef& clip, float time) {
    startOnIdleSource(clip, time, false);
}

void AudioManager::AddPlayLoop(const engine::ClipRef& clip, float time) {
    startOnIdleSource(clip, time, true);
}

void AudioManager::AddPlay(const engine::ClipRef& clip, AudioMode mode, float time) {
    // Other modes may overlap with copies of the same clip; always and loop start nothing while
    // any pool source is playing it.
    if (mode != AudioMode::always && mode != AudioMode::loop) {
        AddPlay(clip, time);
        return;
    }
    if (anyPlaying(clip)) return;
    if (mode == AudioMode::always)
        AddPlay(clip, time);
    else
        AddPlayLoop(clip, time);
}

bool AudioManager::anyPlaying(const engine::ClipRef& clip) const {
    for (const auto& source : audios) {
        if (source && source->isPlaying() && source->clip() == clip) return true;
    }
    return false;
}

void AudioManager::startOnIdleSource(const engine::ClipRef& clip, float time, bool looped) {
    for (const auto& handle : audios) {
        engine::AudioSource* source = handle.get();
        if (!source || source->isPlaying()) continue;
        if (source->clip() != clip) source->setClip(clip);
        // The effect volume is a percentage applied at each start, so 50 gives 0.5 and a later
        // change reaches a source only when it is next started here.
        source->setVolume(yinxiao / 100.0f);
        source->setLoop(looped);
        source->play();
        if (time != 0) WaittimeToStop(clip, time);
        return;
    }
    // Every source is busy: the pool grows by one and the request is made
    // again without a stop time (every caller passes 0 anyway).
    engine::Object& holder = object().createChild("Source");
    auto& added = holder.addComponent<engine::AudioSource>();
    added.setPlayOnAwake(false);
    audios.emplace_back(&added);
    // The added source is idle and last in the pool, so this second pass finds a free source and
    // the recursion ends.
    startOnIdleSource(clip, 0, looped);
}

void AudioManager::Stop() {
    if (audio) audio->stop();
}

void AudioManager::Stop(const std::string& path) { Stop(load(path)); }

// Stops only the first match in pool order; with two copies playing, the second goes on. StopAll
// with a clip stops every copy.
void AudioManager::Stop(const engine::ClipRef& clip) {
    for (const auto& source : audios) {
        if (source && source->clip() == clip && source->isPlaying()) {
            source->stop();
            return;
        }
    }
}

void AudioManager::StopAll() {
    for (const auto& source : audios) {
        if (source) source->stop();
    }
}

void AudioManager::StopAll(const engine::ClipRef& clip) {
    for (const auto& source : audios) {
        if (source && source->clip() == clip) source->stop();
    }
}

void AudioManager::PauseAll() {
    for (const auto& source : audios) {
        if (!source || !source->isPlaying()) continue;
        source->stop();
        // Only sources that were playing are remembered, so resuming does not start idle ones. A
        // second call straight after adds nothing, as they are already stopped.
        isPause.push_back(source);
    }
}

void AudioManager::PauseAudioPlay() {
    for (const auto& source : isPause) {
        if (source) source->play();
    }
    // Cleared so that a second resume does not start the same sources again.
    isPause.clear();
}

// Each call starts its own routine, so several delays can run side by side.
void AudioManager::after(float time, std::function<void()> action) {
    startCoroutine(waitThenRun(time, std::move(action)));
}

void AudioManager::WaittimeToStop(float time) {
    after(time, [this] { Stop(); });
}

void AudioManager::WaitTimeToStopAll(float time) {
    after(time, [this] { StopAll(); });
}

// Remembers the clip, not the source: when the time is up, the first source then playing that clip
// is stopped.
void AudioManager::WaittimeToStop(const engine::ClipRef& clip, float time) {
    after(time, [this, clip] { Stop(clip); });
}

void AudioManager::PlayStop(float time, engine::AudioSource& suoure) {
    // The handle is tested again after the delay, so a source that has gone by then is skipped.
    engine::Handle<engine::AudioSource> source(&suoure);
    after(time, [source] {
        if (source) source->stop();
    });
}

// Takes a percentage, so 40 sets the music source to 0.4; the value is stored even when there is
// no source.
void AudioManager::Bgm(float value) {
    bgm = value;
    if (audio) audio->setVolume(value / 100.0f);
}

}  // namespace town
