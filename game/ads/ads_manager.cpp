#include "game/ads/ads_manager.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/platform/app_info.h"

namespace town {

namespace {

struct AdsManagerSlot {
    engine::Handle<AdsManager> main;
};

}  // namespace

AdsManager& AdsManager::Main() {
    auto& context = engine::Context::current();
    if (AdsManager* existing = context.single<AdsManagerSlot>().main.get()) return *existing;
    engine::Object& object = engine::Object::createRoot(context, "AdsManager");
    return object.addComponent<AdsManager>();
}

void AdsManager::awake() {
    object().keepAcrossSceneLoads();
    context().single<AdsManagerSlot>().main = engine::Handle<AdsManager>(this);
}

bool AdsManager::onPhone() const {
    const auto* info = context().findSingle<engine::AppInfo>();
    if (!info) return false;
    const engine::RuntimePlatform platform = info->platform();
    return platform == engine::RuntimePlatform::Android ||
           platform == engine::RuntimePlatform::IPhonePlayer;
}

void AdsManager::continuationDue() {
    adOver = true;
    adOverFrame_ = context().clock().frameCount();
}

void AdsManager::ShowInterstitial(Action action) {
    context().log().info("展示插屏广告");
    adAction = std::move(action);
    if (!onPhone()) {
        continuationDue();
        return;
    }
    context().log().error("showADPlay");
    // No interstitial has finished loading (there is no ads service to load one).
    continuationDue();
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    context().log().info("No mobile-ads service in this build: no interstitial is loaded");
}

void AdsManager::update() {
    if (!adOver || context().clock().frameCount() <= adOverFrame_) return;
    // Cleared before running, so a continuation that asks for another
    // interstitial keeps its own request.
    adOver = false;
    Action action = adAction;
    if (action) action();
}

void AdsManager::visitFields(engine::FieldVisitor& v) { v.visit("adOver", adOver); }

}  // namespace town
