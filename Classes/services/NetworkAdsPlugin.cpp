// The placements handed to the advertising plug-in, and its listener reports written to the log.
#include "services/NetworkAdsPlugin.h"

#include "engine/base/Log.h"

NetworkAdsPlugin::NetworkAdsPlugin() {
    AdvertisingPlugin::init();
    AdvertisingPlugin::setListener(this);
}

NetworkAdsPlugin::~NetworkAdsPlugin() {
    if (AdvertisingPlugin::getListener() == this)
        AdvertisingPlugin::setListener(nullptr);
}

bool NetworkAdsPlugin::bannerLoaded() {
    return true;
}

bool NetworkAdsPlugin::interstitialLoaded() {
    return true;
}

void NetworkAdsPlugin::showInterstitial() {
    AdvertisingPlugin::show(kInterstitialPlacement);
}

void NetworkAdsPlugin::showBanner() {
    AdvertisingPlugin::show(kBannerPlacement);
}

void NetworkAdsPlugin::hideBanner() {
    AdvertisingPlugin::hide(kBannerPlacement);
}

void NetworkAdsPlugin::onAdAction(const std::string& placement, AdvertisingPlugin::AdAction action) {
    engine::log("\nNetworkAdsPlugin::onAdAction(\"%s\", %s)", placement.c_str(),
                AdvertisingPlugin::actionName(action));
}

void NetworkAdsPlugin::onRewardAction(const std::string& placement, const std::string& currency, float amount,
                                      bool succeeded) {
    engine::log("\nNetworkAdsPlugin::onRewardAction(\"%s\", \"%s\", %g, %s)", placement.c_str(),
                currency.c_str(), static_cast<double>(amount), succeeded ? "true" : "false");
}
