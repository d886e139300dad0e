// SaveProblems: what the saves of this run have met, kept for the notice that tells the player.
#pragma once

#include <string>

// Every write of the player's files reports here, from whichever thread wrote it. The first failure of
// a kind (its reason) is written to standard error once; later failures of that kind are only counted.
// A write that works again ends the failing state. The notice on screen reads `state()`.
class SaveProblems {
public:
    struct State {
        bool failing = false;
        std::string reason;        // the system's reason of the last failure
        int failures = 0;          // failed writes of this run
        unsigned long changes = 0; // raised whenever `failing` or `reason` changes
    };

    static void noteWrite(const std::string& fileName, bool written, const std::string& reason);
    // The data folder cannot be used at all: every save will fail until it can.
    static void noteUnusableFolder(const std::string& folder, const std::string& reason);
    // Why `folder` cannot hold the player's files, as the system words it (the same words its writes
    // would fail with), or "" when it can.
    static std::string folderProblem(const std::string& folder);
    static State state();
    // Forgets everything (a new run in tests).
    static void reset();
};
