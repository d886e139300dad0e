// The network back end's placements and listener lines, and the plug-in layer's start with the keys.
#include "services/AdvertisingPlugin.h"
#include "services/NetworkAdsPlugin.h"
#include "services/PluginHost.h"

#include <gtest/gtest.h>

#include <string>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(AdsPluginTest, TheNetworkPluginAlwaysHasItsAdvertisementsLoaded) {
    NetworkAdsPlugin plugin;
    EXPECT_TRUE(plugin.bannerLoaded());
    EXPECT_TRUE(plugin.interstitialLoaded());
    EXPECT_EQ(plugin.getDelegate(), nullptr);
}

TEST(AdsPluginTest, TheNetworkPluginListensToThePlugInWhileItLives) {
    {
        NetworkAdsPlugin plugin;
        EXPECT_EQ(AdvertisingPlugin::getListener(), &plugin);
        CaptureStdout();
        plugin.showInterstitial();
        const std::string out = GetCapturedStdout();
        EXPECT_NE(out.find("ads: show \"interstitialadd\"\n"), std::string::npos);
        EXPECT_NE(out.find("NetworkAdsPlugin::onAdAction(\"interstitialadd\", shown)"), std::string::npos)
            << "the listener writes its own signature";
    }
    EXPECT_EQ(AdvertisingPlugin::getListener(), nullptr);
    CaptureStdout();
    AdvertisingPlugin::show("banneradd");
    AdvertisingPlugin::hide("banneradd");
    EXPECT_EQ(GetCapturedStdout(), "ads: show \"banneradd\"\nads: hide \"banneradd\"\n");
}

TEST(AdsPluginTest, RewardActionsAreOnlyLogged) {
    NetworkAdsPlugin plugin;
    CaptureStdout();
    plugin.onRewardAction("interstitialadd", "coins", 5.0f, true);
    EXPECT_EQ(GetCapturedStdout(),
              "\nNetworkAdsPlugin::onRewardAction(\"interstitialadd\", \"coins\", 5, true)\n");
}

TEST(AdsPluginTest, ThePlugInLayerNeverWritesTheSecretAndOnlyFourDigitsOfTheKey) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string secret = "fedcba9876543210";
    CaptureStdout();
    PluginHost::init(key, secret, "all", false);
    PluginHost::init(key, secret, "all", true);
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(out.find(secret), std::string::npos);
    EXPECT_EQ(out.find("456789"), std::string::npos) << "no more than the key's first four digits";
    EXPECT_NE(out.find("0123****"), std::string::npos);
    EXPECT_NE(out.find("secret given"), std::string::npos);
    EXPECT_TRUE(PluginHost::isInitialised());
    EXPECT_EQ(PluginHost::getServices(), "all");
    EXPECT_FALSE(PluginHost::isDebug()) << "the second start is ignored";
}

TEST(AdsPluginTest, KeysAreCheckedForTheirForm) {
    EXPECT_TRUE(PluginHost::isHexOfLength("0123456789ABCDEF", 16));
    EXPECT_FALSE(PluginHost::isHexOfLength("0123456789abcdeg", 16));
    EXPECT_FALSE(PluginHost::isHexOfLength("0123456789abcde", 16));
    EXPECT_FALSE(PluginHost::isHexOfLength("", 32));
    EXPECT_EQ(PluginHost::maskedKey("abc"), "***");
    EXPECT_EQ(PluginHost::maskedKey("abcdef"), "abcd**");
}
