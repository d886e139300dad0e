// The network back end's placements and listener lines, and the plug-in layer's start with the keys.
#include "services/AdvertisingPlugin.h"
#include "services/NetworkAdsPlugin.h"
#include "services/PluginHost.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

// Checks a listener plug-in against the static layers it relies on. Constructing a
// NetworkAdsPlugin registers it with AdvertisingPlugin, which keeps the placement states and the
// listener outside any object, so one test's changes are visible to the next. The tests act
// through the plug-in or on the static class directly, then read the result from state queries and
// captured log lines. PluginHost likewise keeps what its first start gave it.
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
        // The placement state is shared, so it is cleared first. Otherwise isShowing could be true
        // from an earlier test and prove nothing about showInterstitial.
        AdvertisingPlugin::hide("interstitialadd");
        testlog::LogCapture log;
        plugin.showInterstitial();
        EXPECT_TRUE(AdvertisingPlugin::isShowing("interstitialadd"));
        EXPECT_EQ(log.count(engine::LogLevel::Info, {"onAdAction", "\"interstitialadd\"", "shown"}), 1u)
            << "the listener writes its own signature\n"
            << log.dump();
    }
    // The inner scope has ended the plug-in's life, so its destructor must have taken the pointer
    // off the static class, or this would still be the address of a dead object.
    EXPECT_EQ(AdvertisingPlugin::getListener(), nullptr);
    testlog::LogCapture log;
    AdvertisingPlugin::show("banneradd");
    EXPECT_TRUE(AdvertisingPlugin::isShowing("banneradd"));
    AdvertisingPlugin::hide("banneradd");
    EXPECT_FALSE(AdvertisingPlugin::isShowing("banneradd"));
    EXPECT_EQ(log.countAny({"\"banneradd\""}), 2u) << "one line for each call\n" << log.dump();
    EXPECT_EQ(log.countAny({"onAdAction"}), 0u) << "no listener is left to answer\n" << log.dump();
}

TEST(AdsPluginTest, RewardActionsAreOnlyLogged) {
    NetworkAdsPlugin plugin;
    testlog::LogCapture log;
    plugin.onRewardAction("interstitialadd", "coins", 5.0f, true);
    ASSERT_EQ(log.lines().size(), 1u) << log.dump();
    EXPECT_TRUE(log.lines()[0].holds({"onRewardAction", "\"interstitialadd\"", "\"coins\"", "5", "true"}))
        << log.dump();
    EXPECT_FALSE(AdvertisingPlugin::isShowing("coins"));
}

TEST(AdsPluginTest, ThePlugInLayerNeverWritesTheSecretAndOnlyFourDigitsOfTheKey) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string secret = "fedcba9876543210";
    testlog::LogCapture log;
    // The two calls differ in the debug flag alone. The masked line counted once and the flag
    // still false both show that the first call's values stand.
    PluginHost::init(key, secret, "all", false);
    PluginHost::init(key, secret, "all", true);
    EXPECT_EQ(log.countAny({secret}), 0u) << log.dump();
    // These are the fifth to tenth digits of the key, so finding them in a line would mean that
    // more than the first four were written.
    EXPECT_EQ(log.countAny({"456789"}), 0u) << "no more than the key's first four digits\n" << log.dump();
    EXPECT_EQ(log.countAny({"0123****", "secret given"}), 1u) << log.dump();
    EXPECT_TRUE(PluginHost::isInitialised());
    EXPECT_EQ(PluginHost::getServices(), "all");
    EXPECT_FALSE(PluginHost::isDebug()) << "the second start is ignored";
}

TEST(AdsPluginTest, KeysAreCheckedForTheirForm) {
    EXPECT_TRUE(PluginHost::isHexOfLength("0123456789ABCDEF", 16));
    EXPECT_FALSE(PluginHost::isHexOfLength("0123456789abcdeg", 16));
    EXPECT_FALSE(PluginHost::isHexOfLength("0123456789abcde", 16));
    EXPECT_FALSE(PluginHost::isHexOfLength("", 32));
    // A key shorter than four characters is masked whole, while a longer one keeps four and gets
    // one star for each of the rest: "abcdef" gives "abcd**".
    EXPECT_EQ(PluginHost::maskedKey("abc"), "***");
    EXPECT_EQ(PluginHost::maskedKey("abcdef"), "abcd**");
}
