#pragma once
// The smallest world the game screen's behaviours run in: input, UI, tweens
// and physics installed, the sound player on the virtual audio backend with
// short silent clips for every sound the screens play, an asset folder and
// a data folder of its own, and a device profile. Frames record every clip
// started with the game time it started at, and scene loads go to a loader
// the test gives (by default: record the name, build nothing).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_codec.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/install.h"
#include "engine/physics/install.h"
#include "engine/platform/app_info.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/install.h"
#include "engine/resources/resources.h"
#include "engine/tween/install.h"
#include "engine/ui/install.h"
#include "engine/ui/screen_info.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"
#include "tests/engine/resources/asset_folder.h"
#include "tests/support/silent_wav.h"

namespace town::testing {

using engine::testing::silentWav;

constexpr double kFrame = 1.0 / 60.0;

struct Sound {
    double time;
    std::string clip;  // resource path without "Audio/"
};

class ScreenWorld {
  public:
    engine::testing::AssetFolder assets;
    engine::testing::AssetFolder data;
    engine::Context context;
    engine::Input* input = nullptr;
    engine::AudioMixer* mixer = nullptr;
    engine::PreferenceStore* store = nullptr;
    std::vector<Sound> sounds;
    std::vector<std::string> loads;
    // Builds the scene of a load; the default builds nothing.
    std::function<void(const std::string&)> buildScene;

    // Assets load from the world's own folder, or from `assetRoot` when given
    // (the generated runtime asset folder).
    explicit ScreenWorld(engine::DeviceProfile profile = engine::DeviceProfile::Desktop,
                         engine::SystemLanguage language = engine::SystemLanguage::English,
                         const std::filesystem::path& assetRoot = {}) {
        context.log().setEchoToStderr(false);
        for (const char* clip :
             {"按钮音效/弹出", "按钮音效/收起", "按钮音效/返回", "随机音效/0", "随机音效/1",
              "随机音效/2", "随机音效/3", "背景音乐/片头", "按钮音效/建筑元素"}) {
            assets.write(std::string("Audio/") + clip + ".wav", silentWav(0.1));
        }
        engine::input::install(context);
        input = &context.single<engine::Input>();
        input->setTouchSupported(profile != engine::DeviceProfile::Desktop);
        engine::ui::install(context);
        engine::tween::install(context);
        engine::physics::install(context);
        engine::audio::install(context);
        mixer = &context.single<engine::AudioMixer>();
        auto& resources =
            engine::resources::install(context, assetRoot.empty() ? assets.root() : assetRoot);
        resources.setClipDecoder(
            [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
                return engine::decodeAudio(bytes, path);
            });
        context.setSingle(
            std::make_shared<engine::AppInfo>(profile, language, "test", data.root()));
        store = &context.setSingle(
            std::make_shared<engine::PreferenceStore>(data.root() / "prefs.dat", context.log()));
        store->load();
        context.scenes().setSceneLoader([this](engine::Context&, const std::string& name) {
            loads.push_back(name);
            if (buildScene) buildScene(name);
            return true;
        });
    }

    void makeAudioManager() {
        engine::Object::createRoot(context, "AudioManager").addComponent<AudioManager>();
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            context.runFrame(kFrame);
            collectSounds();
        }
    }
    // Runs frames until `seconds` of game time have passed.
    void wait(double seconds) {
        const double until = context.clock().time() + seconds - 1e-9;
        while (context.clock().time() < until) frames();
    }
    // Runs one frame in whose UI event stage `action` runs, as a tap would.
    void during(std::function<void()> action) {
        auto& hooks = context.hooks().uiEvents;
        hooks.push_back(std::move(action));
        context.runFrame(kFrame);
        hooks.pop_back();
        collectSounds();
    }
    double now() const { return const_cast<engine::Context&>(context).clock().time(); }

    // Clip names started since the last call.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> names;
        for (const Sound& s : sounds) names.push_back(s.clip);
        sounds.clear();
        return names;
    }

  private:
    void collectSounds() {
        for (const engine::StartedClip& started : mixer->drainStarted()) {
            std::string clip = started.clip;
            if (clip.rfind("Audio/", 0) == 0) clip = clip.substr(6);
            sounds.push_back({context.clock().time(), clip});
        }
    }
};

}  // namespace town::testing
