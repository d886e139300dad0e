// printTime: timing lines on the log.
#include "storage/PrintTime.h"

#include "engine/base/Log.h"

#include <chrono>

void printTime(const std::string& text) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    engine::log("\n%lld: %s", milliseconds, text.c_str());
}
