// The advertising manager: nothing before a back end, forwarding, the banner size, detaching on failure.
#include "services/AddManager.h"

#include "services/AdvertisingPlugin.h"
#include "services/NetworkAdsPlugin.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the calls forwarded to it; can report a failure from inside one of them.
class RecordingAdsPlugin : public AdsPlugin {
public:
    explicit RecordingAdsPlugin(std::vector<std::string>* log) : calls(log) {}
    bool bannerLoaded() override { return true; }
    bool interstitialLoaded() override { return true; }
    void showInterstitial() override { calls->push_back("showInterstitial"); }
    void showBanner() override {
        calls->push_back("showBanner");
        if (failInsideShowBanner && _delegate)
            _delegate->failedToLoad();
    }
    void hideBanner() override { calls->push_back("hideBanner"); }

    std::vector<std::string>* calls;
    bool failInsideShowBanner = false;
};

using Calls = std::vector<std::string>;

} // namespace

TEST(AddManagerTest, BeforeInitEveryCallDoesNothing) {
    AddManager manager;
    testlog::LogCapture log;
    manager.showBanner();
    manager.hideBanner();
    manager.showInterstitial();
    EXPECT_TRUE(log.lines().empty()) << log.dump();
    EXPECT_FALSE(AdvertisingPlugin::isShowing("banneradd"));
    EXPECT_EQ(manager.getBackEnd(), nullptr);
}

TEST(AddManagerTest, TheBannerKeepsA640By100StripFree) {
    EXPECT_EQ(AddManager::bannerSize(), engine::Size(640, 100));
}

TEST(AddManagerTest, InitPutsTheNetworkPluginBehindTheManager) {
    AddManager manager;
    manager.init();
    auto* plugin = dynamic_cast<NetworkAdsPlugin*>(manager.getBackEnd());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getDelegate(), &manager);
    EXPECT_TRUE(AdvertisingPlugin::isInitialised());

    AdvertisingPlugin::hide("interstitialadd");
    manager.showBanner();
    EXPECT_TRUE(AdvertisingPlugin::isShowing("banneradd"));
    manager.hideBanner();
    EXPECT_FALSE(AdvertisingPlugin::isShowing("banneradd"));
    manager.showInterstitial();
    EXPECT_TRUE(AdvertisingPlugin::isShowing("interstitialadd"));

    manager.init();
    EXPECT_EQ(manager.getBackEnd(), plugin) << "a second init keeps the back end";
}

TEST(AddManagerTest, CallsGoToTheBackEndOfTheSameName) {
    Calls calls;
    AddManager manager;
    manager.useBackEnd(std::make_unique<RecordingAdsPlugin>(&calls));
    manager.showBanner();
    manager.hideBanner();
    manager.showInterstitial();
    EXPECT_EQ(calls, (Calls{"showBanner", "hideBanner", "showInterstitial"}));
}

TEST(AddManagerTest, AfterAFailureToLoadNothingIsShown) {
    Calls calls;
    AddManager manager;
    manager.useBackEnd(std::make_unique<RecordingAdsPlugin>(&calls));
    AdsPlugin* plugin = manager.getBackEnd();
    manager.failedToLoad();
    EXPECT_EQ(manager.getBackEnd(), nullptr);
    EXPECT_EQ(plugin->getDelegate(), nullptr) << "the detached back end no longer reports to the manager";
    manager.showInterstitial();
    manager.showBanner();
    manager.hideBanner();
    EXPECT_TRUE(calls.empty());
    manager.failedToLoad();
}

TEST(AddManagerTest, AFailureReportedFromInsideTheBackEndsOwnCallDetachesIt) {
    Calls calls;
    AddManager manager;
    auto plugin = std::make_unique<RecordingAdsPlugin>(&calls);
    plugin->failInsideShowBanner = true;
    manager.useBackEnd(std::move(plugin));
    manager.showBanner();
    EXPECT_EQ(manager.getBackEnd(), nullptr);
    manager.showInterstitial();
    EXPECT_EQ(calls, (Calls{"showBanner"}));
}

TEST(AddManagerTest, TheProcessWideManagerIsOne) {
    EXPECT_EQ(AddManager::getInstance(), AddManager::getInstance());
}
