// Start-up of the plug-in layer: the form checks and the one line that reports it.
#include "services/PluginHost.h"

#include "engine/base/Log.h"
#include "services/BuildSettings.h"

#include <cctype>

namespace {
bool initialised = false;
bool debugging = false;
std::string services;

// How a credential reads in the log, without giving it away.
std::string describe(const std::string& value, std::size_t length, const std::string& shown) {
    if (value.empty())
        return "none";
    if (!PluginHost::isHexOfLength(value, length))
        return "malformed (not " + std::to_string(length) + " hexadecimal digits)";
    return shown;
}
} // namespace

void PluginHost::initWithBuildSettings() {
    init(BuildSettings::adsAppKey, BuildSettings::adsAppSecret, "all", false);
}

void PluginHost::init(const std::string& appKey, const std::string& appSecret, const std::string& wanted,
                      bool debug) {
    if (initialised) {
        engine::log("\nplug-ins: already started; the second start is ignored");
        return;
    }
    initialised = true;
    services = wanted;
    debugging = debug;
    engine::log("\nplug-ins: started for \"%s\", debug %s; application key %s, secret %s; nothing leaves "
                "this machine",
                services.c_str(), debug ? "on" : "off", describe(appKey, 32, maskedKey(appKey)).c_str(),
                describe(appSecret, 16, "given").c_str());
}

bool PluginHost::isInitialised() {
    return initialised;
}

const std::string& PluginHost::getServices() {
    return services;
}

bool PluginHost::isDebug() {
    return debugging;
}

std::string PluginHost::maskedKey(const std::string& appKey) {
    if (appKey.size() <= 4)
        return std::string(appKey.size(), '*');
    return appKey.substr(0, 4) + std::string(appKey.size() - 4, '*');
}

bool PluginHost::isHexOfLength(const std::string& text, std::size_t length) {
    if (text.size() != length)
        return false;
    for (unsigned char c : text)
        if (!std::isxdigit(c))
            return false;
    return true;
}
