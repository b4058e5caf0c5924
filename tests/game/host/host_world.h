#pragma once
// A context presenting itself as a device, with the URL opener recording,
// the data folder in a scratch folder, and on request the simulated
// Android host. press() presses a button of the host's screen by path and
// lets the host's threads and the relays finish their work.

#include <gtest/gtest.h>

#include <memory>

#include "../../support/scratch_folder.h"
#include "engine/bridge/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/platform/app_info.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/host/android_host.h"
#include "game/host/build_settings.h"

namespace town::testing {

struct HostWorld {
    static constexpr double kFrame = 1.0 / 60.0;

    engine::testing::ScratchFolder folder;
    engine::Context context;
    engine::UrlOpener* urls = nullptr;
    AndroidHost* host = nullptr;

    explicit HostWorld(engine::DeviceProfile device = engine::DeviceProfile::Android,
                       engine::SystemLanguage language = engine::SystemLanguage::English,
                       bool withHost = true) {
        context.log().setEchoToStderr(false);
        context.setSingle(
            std::make_shared<engine::AppInfo>(device, language, "test.app", folder.path()));
        urls = &context.setSingle(std::make_shared<engine::UrlOpener>(
            context.log(), engine::UrlOpener::Mode::RecordOnly));
        BuildSettings::of(context).androidApplicationId = "com.example.town";
        engine::bridge::install(context);
        if (withHost)
            host = &AndroidHost::install(context, AndroidHostSettings{.dataFolder = folder.path(),
                                                                      .adLatencySeconds = 0,
                                                                      .adFillRate = 1,
                                                                      .adFailure = false,
                                                                      .openAdSeconds = 0,
                                                                      .seed = 1});
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
    // Host threads done, then one frame for the relays.
    void settle() {
        if (host) host->waitIdle();
        frames(1);
    }
    engine::Object* find(const std::string& path) { return context.scenes().find(path); }
    std::string text(const std::string& path) {
        engine::Object* object = find(path);
        auto* t = object ? object->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none: " + path + ">";
    }
    void press(const std::string& path) {
        engine::Object* object = find(path);
        ASSERT_NE(object, nullptr) << path;
        object->getComponent<engine::Button>()->press();
        settle();
    }
};

}  // namespace town::testing
