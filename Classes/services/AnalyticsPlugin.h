// The analytics back end of this game: sessions and named events, each written as one log line.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Nothing is stored or sent: every session change and every event becomes one line on the log, so the
// statistics can be read from a run's output.
class AnalyticsPlugin {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static void init();
    static bool isInitialised();
    // The app came to the foreground / went to the background.
    static void startSession();
    static void endSession();
    static bool isSessionRunning();
    static void logEvent(const std::string& name, const Parameters& parameters);
    // The line logged for an event: `analytics: event "NAME" key="value" ...`, with quotes, backslashes
    // and control characters escaped so the event stays on one line.
    static std::string formatEvent(const std::string& name, const Parameters& parameters);
};
