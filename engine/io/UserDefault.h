// The persistent key-value settings store, kept as "UserDefault.plist" in the writable folder.
#pragma once

#include "engine/base/Value.h"

#include <mutex>
#include <string>

namespace engine {

// Loaded at first use. Every setter saves the file atomically before it returns, so a value whose
// setter has returned survives the process being killed. A damaged settings file is logged, kept as
// "UserDefault.plist.damaged", and the store starts from the defaults.
class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Saves the values if the last save failed; true when the file holds every value.
    bool flush();
    // Forgets the values in memory and loads them again from the (possibly moved) writable folder.
    void reload();
    // The settings file's full path.
    std::string getFilePath();

private:
    UserDefault() = default;
    void ensureLoaded();
    void load();
    void store(const std::string& key, Value value);
    bool save();

    std::mutex _mutex;
    bool _loaded = false;
    bool _dirty = false;
    std::string _path;
    ValueMap _values;
};

} // namespace engine
