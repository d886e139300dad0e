// File lookup through search paths and resolution folders, the writable folder, and whole-file I/O.
#pragma once

#include "engine/base/Value.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The process's file services. Safe to use from the main thread and the background worker at once.
//
// Lookup of a relative name: for each search path in order, first each resolution folder below it in
// order, then the search path itself; the first existing file wins. The resource root is always
// searched last (unless it is already one of the search paths). Relative search paths are taken under
// the resource root. Absolute names pass through when the file exists.
class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder relative search paths hang from; defaults to defaultResourceRoot(the program's folder).
    void setResourceRoot(const std::string& directory);
    std::string getResourceRoot() const;
    // Where the resources of a program in `programFolder` (ending with '/') are: "Resources" beside it
    // in a build folder, else "../share/tavlin" from it once installed; "Resources" beside it when
    // neither exists. Ends with '/'.
    static std::string defaultResourceRoot(const std::string& programFolder);

    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    // As given to addSearchPath / setSearchPaths, each ending with '/'.
    std::vector<std::string> getSearchPaths() const;
    // Resolution folders such as "resources-2x"; "" stands for the search path itself.
    void setSearchResolutionsOrder(const std::vector<std::string>& folders);
    std::vector<std::string> getSearchResolutionsOrder() const;

    // The full path of `name`, or "" when no candidate exists.
    std::string fullPathForFilename(const std::string& name) const;
    // An absolute path is checked as it stands; a relative one through the lookup.
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    // The player's data folder, created on first use; ends with '/'. Chosen from the folder given to
    // setWritablePath (--data-dir), else $TAVLIN_DATA_DIR, else $XDG_DATA_HOME/tavlin, else
    // ~/.local/share/tavlin.
    std::string getWritablePath();
    void setWritablePath(const std::string& directory);
    // `name` inside the writable folder, or "" (with a log line) when the name is empty, absolute or has
    // a ".." component. Writes below the writable folder never follow a symbolic link (FileIO.h).
    std::string writableFilePath(const std::string& name);
    // Takes an exclusive lock on the writable folder for the rest of the process (an advisory lock on
    // the folder itself, so nothing is written for it). True when this process holds it; false when
    // another process does. Asking again for the same folder answers true; a moved folder is locked anew.
    bool lockWritableFolder();

    // Readers take a full path or a name for the lookup. What cannot be read gives an empty result and
    // one log line.
    ValueMap getValueMapFromFile(const std::string& path) const;
    ValueVector getValueVectorFromFile(const std::string& path) const;
    std::string getStringFromFile(const std::string& path) const;
    std::vector<unsigned char> getDataFromFile(const std::string& path) const;

    // Writers replace the file atomically (temporary file in the same folder, flush, fsync, rename).
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath);
    bool writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath);
    bool writeStringToFile(const std::string& text, const std::string& fullPath);
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath);

    bool removeFile(const std::string& path);
    bool renameFile(const std::string& from, const std::string& to);
    // Copies the contents of `from` over `to` atomically; a new `to` takes the permission bits of `from`.
    bool copyFile(const std::string& from, const std::string& to);
    // Keeps a copy of the (damaged) file at `path` beside it under the first free name of `path` +
    // ".damaged", ".damaged.1", ".damaged.2", ...: an earlier copy is never replaced, and a name taken by
    // anything else (a folder, a link) is passed over. A copy already holding the same bytes (the same
    // damage read again) is taken as kept. Anything but a regular file (a symbolic link, a folder, a
    // FIFO) is not read but moved to that name, so that the name is free again. The copy's path; "" when
    // none could be kept.
    std::string keepDamagedCopy(const std::string& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path);

private:
    FileUtils();
    std::string resolveForReading(const std::string& path, const char* what) const;
    std::string chooseWritablePath() const;

    mutable std::mutex _mutex;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutionsOrder;
    std::string _writablePathOverride;
    std::string _writablePath;
    bool _writablePathReady = false;
    int _lockFd = -1;
    std::string _lockedFolder;
};

} // namespace engine
