// Whole-file reads and atomic writes on POSIX file descriptors.
#include "engine/io/FileIO.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// strerror_r's result: the GNU form returns the text (in `buffer` or not), the POSIX form fills `buffer`.
[[maybe_unused]] const char* errorTextOf(const char* result, const char*) {
    return result;
}
[[maybe_unused]] const char* errorTextOf(int result, const char* buffer) {
    return result == 0 ? buffer : nullptr;
}

} // namespace

std::string systemErrorText(int error) {
    char buffer[256];
    const char* text = errorTextOf(strerror_r(error, buffer, sizeof buffer), buffer);
    return text ? std::string(text) : std::string("error ") + std::to_string(error);
}

namespace {

class FolderHandle;
bool openTargetFolder(const std::string& path, FolderHandle& folder, std::string& base, std::string& reason);
bool insideConfinedFolder(const std::string& path);

// Opens `path` for reading without blocking on a FIFO or a device. Below the confined folder no symbolic
// link is followed, neither for the file nor for a folder on the way.
int openForReading(const std::string& path, std::string& reason);

// Opens `path` for reading without blocking on a FIFO or a device, and checks on the opened file that it
// is a regular file of at most `maxBytes`. -1 with `reason` set otherwise.
int openRegularFile(const std::string& path, std::size_t maxBytes, struct stat& info, std::string& reason) {
    int fd = openForReading(path, reason);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0) {
        reason = systemErrorText(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
        ::close(fd);
        return -1;
    }
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        reason = "is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the whole regular file at `path` through `grow(n)`, which makes the buffer at least `n` bytes
// long (keeping the first `used`) and answers where it starts. `used` ends as the file's length.
template <typename Grow>
bool readInto(const std::string& path, std::size_t maxBytes, Grow grow, std::size_t& used,
              std::string& reason) {
    used = 0;
    struct stat info {};
    int fd = openRegularFile(path, maxBytes, info, reason);
    if (fd < 0)
        return false;
    // One byte more than the file holds, so that the read finding the end needs no larger buffer. Files
    // that grow while read, or that report no size (such as those under /proc), go on in doubling steps
    // up to one byte past the limit.
    const std::size_t ceiling = maxBytes == kNoSizeLimit ? maxBytes : maxBytes + 1;
    std::size_t capacity =
        std::min(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : std::size_t{4096}, ceiling);
    char* buffer = grow(capacity);
    for (;;) {
        if (used == capacity) {
            if (capacity >= ceiling) {
                reason = "is larger than " + std::to_string(maxBytes) + " bytes";
                ::close(fd);
                used = 0;
                return false;
            }
            capacity = capacity > ceiling / 2 ? ceiling : capacity * 2;
            buffer = grow(capacity);
        }
        ssize_t got = ::read(fd, buffer + used, capacity - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reason = systemErrorText(errno);
            ::close(fd);
            used = 0;
            return false;
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return true;
}

} // namespace

bool readWholeFile(const std::string& path, std::string& out, std::string& reason, std::size_t maxBytes) {
    out.clear();
    std::size_t used = 0;
    auto grow = [&out](std::size_t size) {
        out.resize(size);
        return &out[0];
    };
    bool ok = readInto(path, maxBytes, grow, used, reason);
    out.resize(used);
    return ok;
}

bool readFileStart(const std::string& path, std::size_t count, std::string& out, std::string& reason) {
    out.clear();
    struct stat info {};
    int fd = openRegularFile(path, kNoSizeLimit, info, reason);
    if (fd < 0)
        return false;
    out.resize(count);
    std::size_t used = 0;
    while (used < count) {
        ssize_t got = ::read(fd, &out[used], count - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = systemErrorText(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    out.resize(used);
    return true;
}

bool readWholeFile(const std::string& path, std::unique_ptr<char[]>& out, std::size_t& size,
                   std::string& reason, std::size_t maxBytes) {
    std::size_t capacity = 0;
    auto grow = [&out, &size, &capacity](std::size_t wanted) {
        // Room for the NUL after the last byte too.
        std::unique_ptr<char[]> bigger(new char[wanted + 1]);
        if (out)
            std::memcpy(bigger.get(), out.get(), std::min(size, capacity));
        out = std::move(bigger);
        capacity = wanted;
        return out.get();
    };
    out.reset();
    size = 0;
    bool ok = readInto(path, maxBytes, grow, size, reason);
    if (!ok) {
        out.reset();
        size = 0;
        return false;
    }
    out[size] = '\0';
    return true;
}

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

std::mutex confinedMutex;
std::string confinedFolder;

std::string currentConfinedFolder() {
    std::lock_guard<std::mutex> lock(confinedMutex);
    return confinedFolder;
}

// An open folder that closes itself.
class FolderHandle {
public:
    explicit FolderHandle(int fd = -1) : _fd(fd) {}
    ~FolderHandle() {
        if (_fd >= 0)
            ::close(_fd);
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    int get() const { return _fd; }
    void reset(int fd) {
        if (_fd >= 0)
            ::close(_fd);
        _fd = fd;
    }

private:
    int _fd;
};

// Opens the folder that will hold `path` and sets `base` to the file's name in it. Below the confined
// folder each component is opened without following a symbolic link and ".." is refused; elsewhere the
// folder is opened as the path names it. False with `reason` set when it cannot be opened.
bool openTargetFolder(const std::string& path, FolderHandle& folder, std::string& base, std::string& reason) {
    const std::string confined = currentConfinedFolder();
    const bool inside = insideConfinedFolder(path);
    std::size_t slash = path.rfind('/');
    base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") {
        reason = "not a file name";
        return false;
    }
    if (!inside) {
        const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        folder.reset(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) {
            reason = systemErrorText(errno);
            return false;
        }
        return true;
    }
    folder.reset(::open(confined.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        reason = systemErrorText(errno);
        return false;
    }
    std::size_t start = confined.size();
    for (std::size_t end = path.find('/', start); end != std::string::npos; end = path.find('/', start)) {
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            reason = "\"..\" would leave the data folder";
            return false;
        }
        int next = ::openat(folder.get(), component.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            reason = errno == ELOOP || errno == ENOTDIR
                         ? "\"" + component + "\" is not a folder of the data folder (a symbolic link?)"
                         : systemErrorText(errno);
            return false;
        }
        folder.reset(next);
    }
    return true;
}

bool insideConfinedFolder(const std::string& path) {
    const std::string confined = currentConfinedFolder();
    return !confined.empty() && path.size() > confined.size() &&
           path.compare(0, confined.size(), confined) == 0;
}

int openForReading(const std::string& path, std::string& reason) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (!insideConfinedFolder(path)) {
        const int fd = ::open(path.c_str(), flags);
        if (fd < 0)
            reason = systemErrorText(errno);
        return fd;
    }
    FolderHandle folder;
    std::string base;
    if (!openTargetFolder(path, folder, base, reason))
        return -1;
    const int fd = ::openat(folder.get(), base.c_str(), flags | O_NOFOLLOW);
    if (fd < 0)
        reason = errno == ELOOP ? "is a symbolic link, which is not followed in the data folder"
                                : systemErrorText(errno);
    return fd;
}

std::string temporaryName(const std::string& base, unsigned number) {
    return "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(number) + ".tmp";
}

bool allDigits(const std::string& text, std::size_t from, std::size_t to) {
    if (from >= to)
        return false;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

namespace {

thread_local std::string lastWriteFailureText;

// Logs a failed write (an information line: the callers say what it means to them) and keeps its
// reason for lastWriteFailure on this thread.
bool failWrite(const std::string& path, const std::string& reason) {
    log("cannot write \"%s\": %s", path.c_str(), reason.c_str());
    lastWriteFailureText = reason;
    return false;
}

} // namespace

std::string lastWriteFailure() {
    return lastWriteFailureText;
}

void setConfinedFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(confinedMutex);
    confinedFolder = folder;
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, unsigned newFileMode) {
    FolderHandle folder;
    std::string base;
    std::string reason;
    if (!openTargetFolder(path, folder, base, reason))
        return failWrite(path, reason);

    // The file being replaced keeps its permission bits; a symbolic link in its place is replaced as a
    // link, never followed.
    struct stat old {};
    const bool replacing =
        ::fstatat(folder.get(), base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    const mode_t keptMode = static_cast<mode_t>(old.st_mode & 07777);
    const mode_t createMode =
        replacing ? static_cast<mode_t>(0600) : static_cast<mode_t>(newFileMode & 07777);

    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(base, counter++);
        fd = ::openat(folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      createMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failWrite(path, systemErrorText(errno));

    bool ok = (!replacing || ::fchmod(fd, keptMode) == 0) &&
              writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::renameat(folder.get(), temp.c_str(), folder.get(), base.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlinkat(folder.get(), temp.c_str(), 0);
        return failWrite(path, systemErrorText(error));
    }
    // Makes the rename itself durable; a folder that cannot be synced does not fail the write.
    ::fsync(folder.get());
    return true;
}

namespace {

// The process id field of a temporary file's name; "" when `name` is not one.
std::string temporaryFileProcess(const std::string& name) {
    const std::string suffix = ".tmp";
    if (name.size() < 8 || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    const std::size_t numberEnd = name.size() - suffix.size();
    const std::size_t numberDot = name.rfind('.', numberEnd - 1);
    if (numberDot == std::string::npos || numberDot == 0 || !allDigits(name, numberDot + 1, numberEnd))
        return "";
    const std::size_t pidDot = name.rfind('.', numberDot - 1);
    if (pidDot == std::string::npos || pidDot < 2 || !allDigits(name, pidDot + 1, numberDot))
        return "";
    return name.substr(pidDot + 1, numberDot - pidDot - 1);
}

} // namespace

bool isTemporaryFileName(const std::string& name) {
    return !temporaryFileProcess(name).empty();
}

int removeLeftoverTemporaryFiles(const std::string& folder) {
    FolderHandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.get() < 0)
        return 0;
    // The listing reads its own handle: closedir closes the descriptor it is given.
    const int listed = ::dup(handle.get());
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return 0;
    }
    const std::string ownProcess = std::to_string(::getpid());
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat info {};
        const std::string process = temporaryFileProcess(name);
        // This process's own files belong to saves still running.
        if (!process.empty() && process != ownProcess &&
            ::fstatat(handle.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            leftovers.push_back(name);
    }
    ::closedir(listing);
    const std::string shown = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    int removed = 0;
    for (const std::string& name : leftovers) {
        if (::unlinkat(handle.get(), name.c_str(), 0) == 0) {
            ++removed;
            log("removed \"%s%s\", left by an interrupted save", shown.c_str(), name.c_str());
        }
    }
    return removed;
}

} // namespace engine
