// Session state and the one-line event format of the analytics back end.
#include "services/AnalyticsPlugin.h"

#include "engine/base/Log.h"

#include <cstdio>

namespace {
bool initialised = false;
bool sessionRunning = false;

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}
} // namespace

void AnalyticsPlugin::init() {
    if (initialised)
        return;
    initialised = true;
    engine::log("analytics: ready (events are written to this log only)");
}

bool AnalyticsPlugin::isInitialised() {
    return initialised;
}

void AnalyticsPlugin::startSession() {
    sessionRunning = true;
    engine::log("analytics: session started");
}

void AnalyticsPlugin::endSession() {
    sessionRunning = false;
    engine::log("analytics: session ended");
}

bool AnalyticsPlugin::isSessionRunning() {
    return sessionRunning;
}

void AnalyticsPlugin::logEvent(const std::string& name, const Parameters& parameters) {
    engine::log("%s", formatEvent(name, parameters).c_str());
}

std::string AnalyticsPlugin::formatEvent(const std::string& name, const Parameters& parameters) {
    std::string line = "analytics: event " + quoted(name);
    for (const auto& [key, value] : parameters)
        line += " " + key + "=" + quoted(value);
    return line;
}
