// Diagnostic lines on the standard output, printf-style.
#pragma once

namespace engine {

// Writes the formatted text and a line break to the standard output and flushes it. Safe from any
// thread: each call's text is written whole.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine
