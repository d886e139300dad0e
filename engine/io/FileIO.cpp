// Whole-file reads and atomic writes on POSIX file descriptors.
#include "engine/io/FileIO.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::string systemErrorText(int error) {
    char buffer[256];
    // The GNU form returns a pointer that may or may not be `buffer`.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return text ? std::string(text) : std::string("error ") + std::to_string(error);
}

namespace {

// Reads the whole regular file at `path` through `grow(n)`, which makes the buffer at least `n` bytes
// long (keeping the first `used`) and answers where it starts. `used` ends as the file's length.
template <typename Grow>
bool readInto(const std::string& path, Grow grow, std::size_t& used, std::string& reason) {
    used = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = systemErrorText(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = systemErrorText(errno);
        ::close(fd);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = "is a folder";
        ::close(fd);
        return false;
    }
    // One byte more than the file holds, so that the read finding the end needs no larger buffer.
    std::size_t capacity = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 4096;
    char* buffer = grow(capacity);
    for (;;) {
        if (used == capacity) {
            capacity *= 2;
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

bool readWholeFile(const std::string& path, std::string& out, std::string& reason) {
    out.clear();
    std::size_t used = 0;
    auto grow = [&out](std::size_t size) {
        out.resize(size);
        return &out[0];
    };
    bool ok = readInto(path, grow, used, reason);
    out.resize(used);
    return ok;
}

bool readWholeFile(const std::string& path, std::unique_ptr<char[]>& out, std::size_t& size,
                   std::string& reason) {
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
    bool ok = readInto(path, grow, size, reason);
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

// Makes the rename itself durable; a folder that cannot be synced does not fail the write.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) {
        log("cannot write \"%s\": not a file name", path.c_str());
        return false;
    }

    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp =
            folder + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        log("cannot write \"%s\": %s", path.c_str(), systemErrorText(errno).c_str());
        return false;
    }

    bool ok = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        log("cannot write \"%s\": %s", path.c_str(), systemErrorText(error).c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace engine
