// Low-level whole-file reads and atomic whole-file writes, with the system's reason on failure.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>

namespace engine {

constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// Reads the whole regular file at `path` into `out`. Anything else (a folder, a device, a FIFO, a
// socket) is refused without waiting on it, and so is a file longer than `maxBytes`, which is checked on
// the opened file and again while reading. On failure returns false with `reason` set (the system's
// message, "is a folder", "is not a regular file" or "is larger than N bytes").
bool readWholeFile(const std::string& path, std::string& out, std::string& reason,
                   std::size_t maxBytes = kNoSizeLimit);

// The same into a buffer of its own that is not cleared first (for large files read by a parser):
// `size` bytes followed by a NUL. On failure `out` is empty and `size` 0.
bool readWholeFile(const std::string& path, std::unique_ptr<char[]>& out, std::size_t& size,
                   std::string& reason, std::size_t maxBytes = kNoSizeLimit);

// Reads at most the first `count` bytes of the regular file at `path` into `out` (fewer when the file
// is shorter), opened as readWholeFile opens it. False with `reason` set on failure.
bool readFileStart(const std::string& path, std::size_t count, std::string& out, std::string& reason);

// Writes `size` bytes to a temporary file in the folder of `path`, flushes it to the disk and renames it
// over `path`. A file that is replaced keeps its permission bits; a new file gets `newFileMode` less the
// process's umask. Below the confined folder (setConfinedFolder) no symbolic link is followed, so a
// write there never lands outside it. On any failure the temporary file is removed, the old file is left
// untouched, one line naming the file and the reason is logged, and false is returned.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         unsigned newFileMode = 0666);

// The reason of the last writeFileAtomically on this thread that failed ("" when none has).
std::string lastWriteFailure();

// Makes every later write to a path below `folder` (absolute, ending with '/') open each folder and the
// file below it without following symbolic links; "" lifts the confinement. The writable folder of
// FileUtils is confined this way.
void setConfinedFolder(const std::string& folder);

// Whether `name` (no folder) is one of the temporary files writeFileAtomically makes:
// "." + file name + "." + process id + "." + number + ".tmp".
bool isTemporaryFileName(const std::string& name);

// Removes the regular files directly inside `folder` whose names isTemporaryFileName accepts, left
// behind by writers that were killed. Only safe while no other process writes there. Answers how many
// were removed, and logs each.
int removeLeftoverTemporaryFiles(const std::string& folder);

// The system's message for an errno value; safe from any thread.
std::string systemErrorText(int error);

} // namespace engine
