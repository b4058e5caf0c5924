/*
 * Builds the host and ties it to the app's frame loop. install() stores the host in the context,
 * defines its classes in the bridge and adds a watcher object. The three task threads post errors
 * to a shared mailbox, which the watcher empties into the log each frame. The watcher also copies
 * pause and resume into atomics that other threads can read.
 */
#include "game/host/android_host.h"

#include "engine/bridge/install.h"
#include "engine/bridge/java_bridge.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/host/android_host_classes.h"

namespace town {

namespace {

// Keeps the host's view of the app up to date and reports its errors.
class HostAppWatcher : public engine::Behaviour {
    ENGINE_COMPONENT(HostAppWatcher)
  public:
    void onApplicationPause(bool paused) override {
        AndroidHost* host = AndroidHost::of(context());
        if (!host) return;
        host->appState().background.store(paused, std::memory_order_release);
        // Set on resume, after background is cleared, so a thread that acquires this as true also
        // sees that earlier store.
        if (!paused) host->appState().fromBackground.store(true, std::memory_order_release);
    }
    void update() override {
        if (AndroidHost* host = AndroidHost::of(context())) host->reportErrors();
    }
};

}  // namespace

// Each error handler holds its own share of the mailbox instead of `this`. errors_ must stay
// declared before the threads, because members are initialised in declaration order and the
// handlers copy it.
AndroidHost::AndroidHost(engine::Context& context, AndroidHostSettings settings)
    : context_(context),
      settings_(std::move(settings)),
      ui_("host-ui", [errors = errors_](const std::string& m) { errors->post(m); }),
      analytics_("host-analytics", [errors = errors_](const std::string& m) { errors->post(m); }),
      ads_("host-ads", [errors = errors_](const std::string& m) { errors->post(m); }) {}

// Stops the threads while all members still exist.
AndroidHost::~AndroidHost() {
    ui_.stop();
    analytics_.stop();
    ads_.stop();
}

AndroidHost& AndroidHost::install(engine::Context& context, AndroidHostSettings settings) {
    AndroidHost& host =
        context.setSingle(std::make_shared<AndroidHost>(context, std::move(settings)));
    host.defineClasses();
    engine::Object& watcher = engine::Object::createRoot(context, "AndroidHostState");
    watcher.keepAcrossSceneLoads();
    watcher.addComponent<HostAppWatcher>();
    return host;
}

AndroidHost* AndroidHost::of(engine::Context& context) { return context.findSingle<AndroidHost>(); }

void AndroidHost::defineClasses() {
    engine::bridge::install(context_);
    engine::JavaBridge& bridge = context_.single<engine::JavaBridge>();
    defineHostPlayer(bridge);
    defineHostUtils(bridge, context_, *this);
    defineHostAppManager(bridge, context_, *this);
    defineHostAnalytics(bridge, *this, errors_);
    defineHostAdmobExt(bridge, *this);
}

// Waits on one thread after another, so work handed to ui_ while ads_ is being waited for isn't
// covered.
void AndroidHost::waitIdle() {
    ui_.waitIdle();
    analytics_.waitIdle();
    ads_.waitIdle();
}

void AndroidHost::reportErrors() {
    for (const std::string& message : errors_->takeAll())
        context_.log().error("Android host: " + message);
}

}  // namespace town
