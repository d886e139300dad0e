// Low-level whole-file reads and atomic whole-file writes, with the system's reason on failure.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

// Reads the whole regular file at `path` into `out`. On failure returns false with `reason` set (the
// system's message, or "is a folder").
bool readWholeFile(const std::string& path, std::string& out, std::string& reason);

// The same into a buffer of its own that is not cleared first (for large files read by a parser):
// `size` bytes followed by a NUL. On failure `out` is empty and `size` 0.
bool readWholeFile(const std::string& path, std::unique_ptr<char[]>& out, std::size_t& size,
                   std::string& reason);

// Writes `size` bytes to a temporary file in the folder of `path`, flushes it to the disk and renames it
// over `path`. On any failure the temporary file is removed, the old file is left untouched, one line
// naming the file and the system's reason is logged, and false is returned.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);

// The system's message for an errno value; safe from any thread.
std::string systemErrorText(int error);

} // namespace engine
