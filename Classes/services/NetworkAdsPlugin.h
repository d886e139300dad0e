// The AdsPlugin over the advertising plug-in, with its banner and interstitial placements.
#pragma once

#include "services/AdsPlugin.h"
#include "services/AdvertisingPlugin.h"

#include <string>

class NetworkAdsPlugin : public AdsPlugin, public AdvertisingPlugin::Listener {
public:
    static constexpr const char* kInterstitialPlacement = "interstitialadd";
    static constexpr const char* kBannerPlacement = "banneradd";

    // Starts the advertising plug-in and becomes its listener.
    NetworkAdsPlugin();
    ~NetworkAdsPlugin() override;

    bool bannerLoaded() override;
    bool interstitialLoaded() override;
    void showInterstitial() override;
    void showBanner() override;
    void hideBanner() override;

    void onAdAction(const std::string& placement, AdvertisingPlugin::AdAction action) override;
    void onRewardAction(const std::string& placement, const std::string& currency, float amount,
                        bool succeeded) override;
};
