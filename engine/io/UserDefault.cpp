// The settings store: a dictionary in memory, written through to its plist on every change.
#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"

#include <sys/stat.h>

namespace engine {

namespace {
const char* const fileName = "UserDefault.plist";

bool isReadableValue(const Value* value) {
    return value && !value->isNull() && !value->isMap() && !value->isVector();
}
} // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

void UserDefault::ensureLoaded() {
    if (!_loaded)
        load();
}

void UserDefault::load() {
    _values.clear();
    _dirty = false;
    _loaded = true;
    _path = FileUtils::getInstance()->writableFilePath(fileName);
    struct stat info {};
    if (_path.empty() || ::stat(_path.c_str(), &info) != 0)
        return;
    std::string reason;
    if (plist::loadDictionary(_path, _values, reason))
        return;
    // Copied, not moved: the damaged file stays until the first save replaces it, so that no step loses it.
    const std::string keep = FileUtils::getInstance()->keepDamagedCopy(_path);
    logWarning("settings \"%s\" are damaged (%s); %s \"%s\", starting from the defaults", _path.c_str(),
               reason.c_str(), keep.empty() ? "no copy could be kept of" : "kept as",
               keep.empty() ? _path.c_str() : keep.c_str());
    _values.clear();
}

bool UserDefault::save() {
    if (_path.empty()) {
        _dirty = true;
        return false;
    }
    _dirty = !plist::writeFile(Value(_values), _path);
    return !_dirty;
}

void UserDefault::store(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    auto found = _values.find(key);
    if (found != _values.end() && found->second == value && !_dirty)
        return;
    _values[key] = std::move(value);
    save();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    auto found = _values.find(key);
    return found != _values.end() && isReadableValue(&found->second) ? found->second.asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    auto found = _values.find(key);
    return found != _values.end() && isReadableValue(&found->second) ? found->second.asInt() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    auto found = _values.find(key);
    return found != _values.end() && isReadableValue(&found->second) ? found->second.asDouble()
                                                                     : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    auto found = _values.find(key);
    return found != _values.end() && isReadableValue(&found->second) ? found->second.asString()
                                                                     : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, Value(value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, Value(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, Value(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Value(value));
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    return _values.count(key) != 0;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    if (_values.erase(key) != 0 || _dirty)
        save();
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    return !_dirty || save();
}

void UserDefault::reload() {
    std::lock_guard<std::mutex> lock(_mutex);
    load();
}

std::string UserDefault::getFilePath() {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    return _path;
}

} // namespace engine
