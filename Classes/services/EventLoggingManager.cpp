// The gameplay events, with their parameters in decimal, handed to the analytics back end.
#include "services/EventLoggingManager.h"

#include "services/AnalyticsPlugin.h"

#include <string>

void EventLoggingManager::logHintUsed(int levelID) {
    AnalyticsPlugin::logEvent("HintUsed", {{"levelID", std::to_string(levelID)}});
}

void EventLoggingManager::logLevelFinished(int levelID, int completedIn) {
    AnalyticsPlugin::logEvent("LevelFinished", {{"levelID", std::to_string(levelID)},
                                                {"completedIn", std::to_string(completedIn)}});
}
