// The plug-in layer under the advertising and analytics back ends: started once with the build's keys.
#pragma once

#include <string>

// Both back ends of this game run on the machine itself and send nothing anywhere, so the application
// key and secret are only checked for their form and never kept; the secret never reaches the log.
class PluginHost {
public:
    // init with the key and secret fixed when the game was built, the services "all" and debugging off.
    static void initWithBuildSettings();
    // `appKey` is expected as 32 hexadecimal digits and `appSecret` as 16; an empty or malformed value
    // is reported in one log line and the plug-ins start all the same.
    static void init(const std::string& appKey, const std::string& appSecret, const std::string& services,
                     bool debug);
    static bool isInitialised();
    static const std::string& getServices();
    static bool isDebug();
    // The key as it may appear in a log line: its first four digits only.
    static std::string maskedKey(const std::string& appKey);
    static bool isHexOfLength(const std::string& text, std::size_t length);
};
