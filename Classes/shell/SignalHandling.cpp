// Deferred termination signals and the final wait for the dispatcher's writes.
#include "shell/SignalHandling.h"

#include "storage/Threading.h"

#include "engine/base/Log.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t noted = 0;

extern "C" void noteSignal(int signal) {
    noted = signal;
}

} // namespace

void SignalHandling::deferTermination() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int SignalHandling::deferredSignal() {
    return noted;
}

void SignalHandling::finishPendingWork() {
    deferTermination();
    Threading::getInstance()->waitForPendingWork();
    if (noted != 0)
        engine::log("\nsignal %d arrived while the last saves were written; they were finished first",
                    static_cast<int>(noted));
}
