// LogCapture: the lines logged while a test's scope lives, each with its level, for checking what was told.
#pragma once

#include "engine/base/Log.h"

#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testlog {

struct LoggedLine {
    engine::LogLevel level = engine::LogLevel::Info;
    std::string text;

    // True when the line holds every one of `data` (file names, numbers, reasons).
    bool holds(std::initializer_list<std::string> data) const {
        for (const std::string& piece : data)
            if (text.find(piece) == std::string::npos)
                return false;
        return true;
    }
};

// Collects every line logged, from any thread, from its construction to its end; the console and the log
// file still get them. A capture made inside another takes the lines until it ends, then hands back.
class LogCapture {
public:
    LogCapture() {
        _previous = engine::setLogObserver([this](engine::LogLevel level, const std::string& text) {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back({level, text});
        });
    }
    ~LogCapture() { engine::setLogObserver(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LoggedLine> lines() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _lines;
    }

    // The lines of `level` that hold every one of `data`.
    std::vector<LoggedLine> at(engine::LogLevel level, std::initializer_list<std::string> data = {}) const {
        std::vector<LoggedLine> found;
        for (const LoggedLine& line : lines())
            if (line.level == level && line.holds(data))
                found.push_back(line);
        return found;
    }

    std::size_t count(engine::LogLevel level, std::initializer_list<std::string> data = {}) const {
        return at(level, data).size();
    }

    // Lines of `level` whose text is exactly `text` (for the lines whose wording is itself promised).
    std::size_t countExactly(engine::LogLevel level, const std::string& text) const {
        std::size_t found = 0;
        for (const LoggedLine& line : lines())
            found += line.level == level && line.text == text ? 1u : 0u;
        return found;
    }

    // Lines of any level that hold every one of `data`.
    std::size_t countAny(std::initializer_list<std::string> data) const {
        std::size_t found = 0;
        for (const LoggedLine& line : lines())
            found += line.holds(data) ? 1u : 0u;
        return found;
    }

    // Every line with its level, for a failing check's message.
    std::string dump() const {
        std::string out;
        for (const LoggedLine& line : lines()) {
            const char* name = line.level == engine::LogLevel::Info      ? "info"
                               : line.level == engine::LogLevel::Warning ? "warning"
                                                                         : "error";
            out += std::string(name) + ": " + line.text + "\n";
        }
        return out;
    }

    void clear() {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<LoggedLine> _lines;
    engine::LogObserver _previous;
};

} // namespace testlog
