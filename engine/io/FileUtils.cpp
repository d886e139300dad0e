// File lookup, the writable folder and whole-file reads and writes.
#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/Plist.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path;
}

std::string currentFolder() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer))
        return withSlash(buffer);
    return "/";
}

std::string absolute(const std::string& path) {
    if (FileUtils::isAbsolutePath(path))
        return path;
    return currentFolder() + path;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string programFolder() {
    char buffer[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return currentFolder();
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

bool leavesFolder(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() : _resourceRoot(defaultResourceRoot(programFolder())) {}

std::string FileUtils::defaultResourceRoot(const std::string& folder) {
    std::string beside = folder + "Resources/";
    if (isFolder(beside))
        return beside;
    // An installed program lives in PREFIX/bin with its resources in PREFIX/share/tavlin.
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    prefix = prefix.substr(0, prefix.rfind('/') + 1);
    std::string installed = prefix + "share/tavlin/";
    if (!prefix.empty() && isFolder(installed))
        return installed;
    return beside;
}

void FileUtils::setResourceRoot(const std::string& directory) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resourceRoot = withSlash(absolute(directory.empty() ? std::string(".") : directory));
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resourceRoot;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.push_back(withSlash(path));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    for (const std::string& path : paths)
        _searchPaths.push_back(withSlash(path));
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& folders) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resolutionsOrder.clear();
    for (const std::string& folder : folders)
        _resolutionsOrder.push_back(withSlash(folder));
}

std::vector<std::string> FileUtils::getSearchResolutionsOrder() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resolutionsOrder;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return "";
    if (isAbsolutePath(name))
        return isRegularFile(name) ? name : "";
    std::lock_guard<std::mutex> lock(_mutex);
    bool rootListed = false;
    auto tryFolder = [&](const std::string& folder) -> std::string {
        for (const std::string& resolution : _resolutionsOrder) {
            std::string candidate = folder + resolution + name;
            if (isRegularFile(candidate))
                return candidate;
        }
        std::string candidate = folder + name;
        return isRegularFile(candidate) ? candidate : std::string();
    };
    for (const std::string& path : _searchPaths) {
        std::string folder = isAbsolutePath(path) ? path : _resourceRoot + path;
        rootListed = rootListed || folder == _resourceRoot;
        std::string found = tryFolder(folder);
        if (!found.empty())
            return found;
    }
    return rootListed ? std::string() : tryFolder(_resourceRoot);
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !fullPathForFilename(path).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty())
        return false;
    if (isAbsolutePath(path))
        return isFolder(path);
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const std::string& searchPath : _searchPaths)
            folders.push_back(isAbsolutePath(searchPath) ? searchPath : _resourceRoot + searchPath);
        folders.push_back(_resourceRoot);
    }
    for (const std::string& folder : folders)
        if (isFolder(folder + path))
            return true;
    return false;
}

std::string FileUtils::chooseWritablePath() const {
    if (!_writablePathOverride.empty())
        return withSlash(absolute(_writablePathOverride));
    const char* fromEnvironment = std::getenv("TAVLIN_DATA_DIR");
    if (fromEnvironment && *fromEnvironment)
        return withSlash(absolute(fromEnvironment));
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && isAbsolutePath(xdg))
        return withSlash(xdg) + "tavlin/";
    std::string home = homeFolder();
    if (home.empty())
        return withSlash(absolute(".tavlin"));
    return withSlash(home) + ".local/share/tavlin/";
}

std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_writablePathReady) {
        _writablePath = chooseWritablePath();
        _writablePathReady = createDirectory(_writablePath);
        setConfinedFolder(_writablePathReady ? _writablePath : std::string());
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& directory) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePathOverride = directory;
    _writablePathReady = false;
    setConfinedFolder("");
}

bool FileUtils::lockWritableFolder() {
    const std::string folder = getWritablePath();
    std::lock_guard<std::mutex> lock(_mutex);
    if (_lockFd >= 0 && _lockedFolder == folder)
        return true;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A folder that cannot even be opened cannot be written either: nothing to protect.
        logWarning("cannot lock the data folder \"%s\": %s", folder.c_str(), systemErrorText(errno).c_str());
        return true;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        logWarning("cannot lock the data folder \"%s\": %s", folder.c_str(), systemErrorText(error).c_str());
        return true;
    }
    if (_lockFd >= 0)
        ::close(_lockFd);
    _lockFd = fd;
    _lockedFolder = folder;
    return true;
}

std::string FileUtils::writableFilePath(const std::string& name) {
    if (name.empty() || isAbsolutePath(name) || leavesFolder(name)) {
        logWarning("refusing the data file name \"%s\": it would leave the data folder", name.c_str());
        return "";
    }
    return getWritablePath() + name;
}

std::string FileUtils::resolveForReading(const std::string& path, const char* what) const {
    if (isAbsolutePath(path))
        return path;
    std::string full = fullPathForFilename(path);
    if (full.empty())
        logWarning("%s \"%s\": not found in the search paths", what, path.c_str());
    return full;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& path) const {
    std::string full = resolveForReading(path, "plist");
    return full.empty() ? ValueMap() : plist::readDictionary(full);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& path) const {
    std::string full = resolveForReading(path, "plist");
    return full.empty() ? ValueVector() : plist::readArray(full);
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::string full = resolveForReading(path, "file");
    std::string text;
    std::string reason;
    if (!full.empty() && !readWholeFile(full, text, reason))
        logWarning("file \"%s\": %s", full.c_str(), reason.c_str());
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& path) const {
    std::string text = getStringFromFile(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) {
    return plist::writeFile(Value(map), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) {
    return plist::writeFile(Value(vector), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    return writeFileAtomically(fullPath, text.data(), text.size());
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) {
    return writeFileAtomically(fullPath, data.data(), data.size());
}

bool FileUtils::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0)
        return true;
    if (errno != ENOENT)
        logWarning("cannot remove \"%s\": %s", path.c_str(), systemErrorText(errno).c_str());
    return false;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    logWarning("cannot rename \"%s\" to \"%s\": %s", from.c_str(), to.c_str(),
               systemErrorText(errno).c_str());
    return false;
}

bool FileUtils::copyFile(const std::string& from, const std::string& to) {
    std::string contents;
    std::string reason;
    if (!readWholeFile(from, contents, reason)) {
        logWarning("cannot copy \"%s\": %s", from.c_str(), reason.c_str());
        return false;
    }
    struct stat info {};
    const unsigned mode =
        ::stat(from.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0666u;
    return writeFileAtomically(to, contents.data(), contents.size(), mode);
}

std::string FileUtils::keepDamagedCopy(const std::string& path) {
    struct stat original {};
    if (::lstat(path.c_str(), &original) != 0)
        return {};
    const bool regular = S_ISREG(original.st_mode);
    std::string damaged;
    std::string reason;
    if (regular && !readWholeFile(path, damaged, reason))
        return {};
    for (int number = 0;; ++number) {
        std::string copy = path + ".damaged" + (number == 0 ? "" : "." + std::to_string(number));
        struct stat info {};
        if (::lstat(copy.c_str(), &info) != 0) {
            if (regular)
                return copyFile(path, copy) ? copy : std::string();
            // A link, a folder or a special file is moved aside whole: nothing behind it is read.
            return renameFile(path, copy) ? copy : std::string();
        }
        if (!regular)
            continue;
        std::string kept;
        if (S_ISREG(info.st_mode) && readWholeFile(copy, kept, reason) && kept == damaged)
            return copy;
    }
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty())
        return false;
    std::string full = withSlash(absolute(path));
    for (std::size_t slash = full.find('/', 1); slash != std::string::npos;
         slash = full.find('/', slash + 1)) {
        std::string prefix = full.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            logWarning("cannot create the folder \"%s\": %s", prefix.c_str(), systemErrorText(errno).c_str());
            return false;
        }
    }
    if (!isFolder(full)) {
        logWarning("cannot create the folder \"%s\": a file of that name is in the way", full.c_str());
        return false;
    }
    return true;
}

} // namespace engine
