// SaveProblems: the failing state behind one mutex, the once-per-kind line on standard error.
#include "storage/SaveProblems.h"

#include "engine/io/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex problemsMutex;
SaveProblems::State current;
std::set<std::string> reportedKinds;

// Caller holds problemsMutex.
void fail(const std::string& what, const std::string& reason) {
    ++current.failures;
    if (!current.failing || current.reason != reason)
        ++current.changes;
    current.failing = true;
    current.reason = reason;
    if (reportedKinds.insert(reason).second)
        std::fprintf(stderr, "tavlin: progress can't be saved: %s (%s)\n", reason.c_str(), what.c_str());
}

} // namespace

void SaveProblems::noteWrite(const std::string& fileName, bool written, const std::string& reason) {
    std::lock_guard<std::mutex> lock(problemsMutex);
    if (written) {
        if (current.failing) {
            current.failing = false;
            ++current.changes;
        }
        return;
    }
    fail(fileName, reason.empty() ? std::string("the file could not be written") : reason);
}

void SaveProblems::noteUnusableFolder(const std::string& folder, const std::string& reason) {
    std::lock_guard<std::mutex> lock(problemsMutex);
    fail("data folder " + folder, reason);
}

std::string SaveProblems::folderProblem(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return engine::systemErrorText(errno);
    if (!S_ISDIR(info.st_mode))
        return engine::systemErrorText(ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return engine::systemErrorText(errno);
    return "";
}

SaveProblems::State SaveProblems::state() {
    std::lock_guard<std::mutex> lock(problemsMutex);
    return current;
}

void SaveProblems::reset() {
    std::lock_guard<std::mutex> lock(problemsMutex);
    current = State();
    reportedKinds.clear();
}
