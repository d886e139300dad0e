// The two gameplay events reach the analytics log as one line each, with their parameters in decimal.
#include "services/EventLoggingManager.h"

#include "services/AnalyticsPlugin.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks that an event call ends as exactly one log line. EventLoggingManager turns its integers
// into text parameters and the line has the form that AnalyticsPlugin::formatEvent gives, so the
// tests build the expected text with the same function. One test pins that function's own output
// to a literal string, which the others lean on.
TEST(EventLoggingManagerTest, LevelFinishedCarriesTheLevelAndTheTimeAsOneLine) {
    testlog::LogCapture log;
    EventLoggingManager::logLevelFinished(12, 95);
    ASSERT_EQ(log.lines().size(), 1u) << log.dump();
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text,
              AnalyticsPlugin::formatEvent("LevelFinished", {{"levelID", "12"}, {"completedIn", "95"}}));
}

TEST(EventLoggingManagerTest, HintUsedCarriesTheLevel) {
    struct Case {
        int level;
        const char* levelID;
    };
    // Zero, a negative number and the largest 32-bit int show that the level is written as given,
    // without clamping or a default.
    const Case cases[] = {{7, "7"}, {0, "0"}, {-1, "-1"}, {2147483647, "2147483647"}};
    for (const Case& c : cases) {
        // A new capture for each round keeps the count of one line from including earlier rounds.
        testlog::LogCapture log;
        EventLoggingManager::logHintUsed(c.level);
        ASSERT_EQ(log.lines().size(), 1u) << log.dump();
        EXPECT_EQ(log.lines()[0].text, AnalyticsPlugin::formatEvent("HintUsed", {{"levelID", c.levelID}}));
    }
}

TEST(EventLoggingManagerTest, AnEventStaysOnOneLineWhateverItsValuesHold) {
    // Quote, line feed, backslash and tab become two characters each, and the control byte becomes
    // the four characters \x01, so a value can neither end its quotes early nor break the line.
    const std::string line = AnalyticsPlugin::formatEvent("Odd", {{"text", "say \"hi\"\nnext\\line\t\x01"}});
    EXPECT_EQ(line, "analytics: event \"Odd\" text=\"say \\\"hi\\\"\\nnext\\\\line\\t\\x01\"");
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(EventLoggingManagerTest, SessionsFollowTheAppLifecycle) {
    testlog::LogCapture log;
    AnalyticsPlugin::init();
    AnalyticsPlugin::startSession();
    EXPECT_TRUE(AnalyticsPlugin::isSessionRunning());
    AnalyticsPlugin::endSession();
    EXPECT_FALSE(AnalyticsPlugin::isSessionRunning());
    EXPECT_TRUE(AnalyticsPlugin::isInitialised());
    // The filter keeps lines that mention a session, so other output of init does not disturb the
    // count of two.
    const std::vector<testlog::LoggedLine> sessions = log.at(engine::LogLevel::Info, {"session"});
    ASSERT_EQ(sessions.size(), 2u) << "the start and the end are each told once\n" << log.dump();
    EXPECT_TRUE(sessions[0].holds({"start"})) << sessions[0].text;
    EXPECT_TRUE(sessions[1].holds({"end"})) << sessions[1].text;
}
