// Diagnostic lines, printf-style, at three levels, to the console and to an optional bounded log file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Each writes the formatted text as one line and flushes it. Safe from any thread: each call's text is
// written whole. `log` is for what a developer may want to follow; a warning says something went wrong
// and was worked around, an error that something the player or caller asked for failed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where console lines go: information lines to `info`, warnings and errors to `problems`; nullptr keeps
// that kind off the console. By default both go to the standard output.
void setLogConsole(std::FILE* info, std::FILE* problems);

// Every line of every level is also appended to `path`, stamped with its time and level. The file is
// created for the user alone and never opened through a symbolic link; once it passes `maxBytes` it is
// moved to `path` + ".1" (replacing the older one) and a new one begun, so the two stay under twice that.
// False, with the file left unused, when it cannot be opened.
bool setLogFile(const std::string& path, std::size_t maxBytes);
// Stops writing to the log file.
void closeLogFile();

// Sees every line, of every level, as it is logged: the formatted text as the console gets it. It is
// called under the log's lock, from whichever thread logs, so it must not log itself.
using LogObserver = std::function<void(LogLevel level, const std::string& text)>;
// Installs `observer` (an empty one removes it) and hands back the one it replaces.
LogObserver setLogObserver(LogObserver observer);

} // namespace engine
