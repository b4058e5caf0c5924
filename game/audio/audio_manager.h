#pragma once
// AudioManager: the one sound player of the app. Element 0 of the pool is the
// music source on the manager's own object; effect sources are added on
// demand as children named "Source" and never removed. Clips are named by
// their path below "Audio/". Created once per process from the "AudioManager"
// template and kept across scene loads.

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "game/base/catalogue.h"

namespace town {

class AudioManager : public engine::Behaviour {
    ENGINE_COMPONENT(AudioManager)
  public:
    // The instance, or none before the start screen has created it.
    static AudioManager* Main();

    float bgm = 100;
    float yinxiao = 100;
    std::vector<engine::Handle<engine::AudioSource>> audios;
    engine::Handle<engine::AudioSource> audio;
    std::vector<engine::Handle<engine::AudioSource>> isPause;

    void Play(const std::string& path, AudioMode mode, float time);
    void Play(const engine::ClipRef& clip, AudioMode mode, float time);
    void PlayNow(const engine::ClipRef& clip);
    void PlayAlways(const engine::ClipRef& clip);
    void PlayLoop(const engine::ClipRef& clip);
    void AddPlay(const std::string& path, float time);
    void AddPlay(const std::string& path, AudioMode mode, float time);
    void AddPlay(const engine::ClipRef& clip, float time);
    void AddPlay(const engine::ClipRef& clip, AudioMode mode, float time);
    void AddPlayLoop(const engine::ClipRef& clip, float time);
    void Stop();
    void Stop(const std::string& path);
    void Stop(const engine::ClipRef& clip);
    void StopAll();
    void StopAll(const engine::ClipRef& clip);
    void PauseAll();
    void PauseAudioPlay();
    void WaittimeToStop(float time);
    void WaitTimeToStopAll(float time);
    void WaittimeToStop(const engine::ClipRef& clip, float time);
    void PlayStop(float time, engine::AudioSource& suoure);
    void Bgm(float value);
    void Yinxiao(float value) { yinxiao = value; }
    engine::ClipRef Audio() const;

    void awake() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    engine::ClipRef load(const std::string& path);
    void startOnIdleSource(const engine::ClipRef& clip, float time, bool looped);
    bool anyPlaying(const engine::ClipRef& clip) const;
    void after(float time, std::function<void()> action);
};

}  // namespace town
