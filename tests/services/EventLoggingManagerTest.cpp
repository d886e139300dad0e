// The two gameplay events reach the analytics log as one line each, with their parameters in decimal.
#include "services/EventLoggingManager.h"

#include "services/AnalyticsPlugin.h"

#include <gtest/gtest.h>

#include <string>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(EventLoggingManagerTest, LevelFinishedCarriesTheLevelAndTheTimeAsOneLine) {
    CaptureStdout();
    EventLoggingManager::logLevelFinished(12, 95);
    EXPECT_EQ(GetCapturedStdout(), "analytics: event \"LevelFinished\" levelID=\"12\" completedIn=\"95\"\n");
}

TEST(EventLoggingManagerTest, HintUsedCarriesTheLevel) {
    struct Case {
        int level;
        const char* line;
    };
    const Case cases[] = {
        {7, "analytics: event \"HintUsed\" levelID=\"7\"\n"},
        {0, "analytics: event \"HintUsed\" levelID=\"0\"\n"},
        {-1, "analytics: event \"HintUsed\" levelID=\"-1\"\n"},
        {2147483647, "analytics: event \"HintUsed\" levelID=\"2147483647\"\n"},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        EventLoggingManager::logHintUsed(c.level);
        EXPECT_EQ(GetCapturedStdout(), c.line);
    }
}

TEST(EventLoggingManagerTest, AnEventStaysOnOneLineWhateverItsValuesHold) {
    const std::string line = AnalyticsPlugin::formatEvent("Odd", {{"text", "say \"hi\"\nnext\\line\t\x01"}});
    EXPECT_EQ(line, "analytics: event \"Odd\" text=\"say \\\"hi\\\"\\nnext\\\\line\\t\\x01\"");
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(EventLoggingManagerTest, SessionsFollowTheAppLifecycle) {
    CaptureStdout();
    AnalyticsPlugin::init();
    AnalyticsPlugin::startSession();
    EXPECT_TRUE(AnalyticsPlugin::isSessionRunning());
    AnalyticsPlugin::endSession();
    EXPECT_FALSE(AnalyticsPlugin::isSessionRunning());
    const std::string out = GetCapturedStdout();
    EXPECT_TRUE(AnalyticsPlugin::isInitialised());
    EXPECT_NE(out.find("analytics: session started\n"), std::string::npos);
    EXPECT_NE(out.find("analytics: session ended\n"), std::string::npos);
}
