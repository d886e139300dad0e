// Diagnostic lines to the console and the bounded log file.
#include "engine/base/Log.h"

#include <cstdarg>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* info = stdout;
    std::FILE* problems = stdout;
    std::string filePath;
    std::size_t maxBytes = 0;
    int fd = -1;
    std::size_t fileBytes = 0;
    LogObserver observer;
};

LogState& state() {
    static LogState* shared = new LogState();
    return *shared;
}

std::string format(const char* text, va_list args) {
    char stackBuffer[1024];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, text, args);
    std::string out;
    if (length < 0) {
        out = text;
    } else if (length < static_cast<int>(sizeof stackBuffer)) {
        out.assign(stackBuffer, static_cast<std::size_t>(length));
    } else {
        out.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(out.data(), out.size(), text, copy);
        out.resize(static_cast<std::size_t>(length));
    }
    va_end(copy);
    return out;
}

int openLogFile(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  S_IRUSR | S_IWUSR);
}

void writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

// The file's line: time, level and the text without the blank lines some messages start with.
std::string fileLine(LogLevel level, const std::string& text) {
    const std::size_t start = text.find_first_not_of('\n');
    const std::size_t end = text.find_last_not_of('\n');
    const std::string body = start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (::gmtime_r(&now, &parts))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    const char* name = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    return std::string(stamp) + " " + name + ": " + body + "\n";
}

void rotateIfFull(LogState& s) {
    if (s.fileBytes < s.maxBytes)
        return;
    ::close(s.fd);
    ::rename(s.filePath.c_str(), (s.filePath + ".1").c_str());
    s.fd = openLogFile(s.filePath);
    s.fileBytes = 0;
}

void emit(LogLevel level, const std::string& text) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.observer)
        s.observer(level, text);
    std::FILE* console = level == LogLevel::Info ? s.info : s.problems;
    if (console) {
        std::fputs(text.c_str(), console);
        std::fputc('\n', console);
        std::fflush(console);
    }
    if (s.fd >= 0) {
        const std::string line = fileLine(level, text);
        writeAll(s.fd, line);
        s.fileBytes += line.size();
        rotateIfFull(s);
    }
}

} // namespace

void log(const char* text, ...) {
    va_list args;
    va_start(args, text);
    const std::string line = format(text, args);
    va_end(args);
    emit(LogLevel::Info, line);
}

void logWarning(const char* text, ...) {
    va_list args;
    va_start(args, text);
    const std::string line = format(text, args);
    va_end(args);
    emit(LogLevel::Warning, line);
}

void logError(const char* text, ...) {
    va_list args;
    va_start(args, text);
    const std::string line = format(text, args);
    va_end(args);
    emit(LogLevel::Error, line);
}

void setLogConsole(std::FILE* info, std::FILE* problems) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.info = info;
    s.problems = problems;
}

bool setLogFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.fd >= 0)
        ::close(s.fd);
    s.fd = openLogFile(path);
    if (s.fd < 0)
        return false;
    struct stat info {};
    s.fileBytes =
        ::fstat(s.fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
    if (!S_ISREG(info.st_mode)) {
        ::close(s.fd);
        s.fd = -1;
        return false;
    }
    s.filePath = path;
    s.maxBytes = maxBytes;
    rotateIfFull(s);
    return s.fd >= 0;
}

void closeLogFile() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.fd >= 0)
        ::close(s.fd);
    s.fd = -1;
}

LogObserver setLogObserver(LogObserver observer) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::swap(s.observer, observer);
    return observer;
}

} // namespace engine
