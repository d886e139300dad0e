// Diagnostic lines on the standard output.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

void log(const char* format, ...) {
    static std::mutex mutex;
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    std::string heapBuffer;
    const char* text = stackBuffer;
    if (length >= static_cast<int>(sizeof stackBuffer)) {
        heapBuffer.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(heapBuffer.data(), heapBuffer.size(), format, copy);
        text = heapBuffer.c_str();
    }
    va_end(copy);
    if (length < 0)
        text = format;
    std::lock_guard<std::mutex> lock(mutex);
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace engine
