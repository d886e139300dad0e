// SignalHandling: a request to end the program (SIGTERM, SIGINT, SIGHUP) that arrives while the last
// saves are being written waits for them instead of cutting them off.
#pragma once

// While the platform runs, its own handlers turn SIGTERM and SIGINT into a quit request, so the game
// ends through the same clean path as a closed window. These calls cover the time after that, when the
// pending writes of the task dispatcher are finished before the process exits.
class SignalHandling {
public:
    // From now on a termination signal is only noted; the process carries on to its normal end.
    static void deferTermination();
    // The last termination signal noted since deferTermination, 0 when none.
    static int deferredSignal();
    // Defers termination, then blocks until every dispatched work (pack and settings writes) is done.
    static void finishPendingWork();
};
