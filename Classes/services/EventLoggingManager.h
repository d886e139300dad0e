// The two gameplay events the game reports to analytics.
#pragma once

class EventLoggingManager {
public:
    // "HintUsed" with "levelID": a hint was applied in the puzzle `levelID`.
    static void logHintUsed(int levelID);
    // "LevelFinished" with "levelID" and "completedIn" (seconds): the puzzle `levelID` was solved.
    static void logLevelFinished(int levelID, int completedIn);
};
