#include "window/file_target_signals.h"

#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 16;  // files written at the same time

enum SlotState : int { kFree, kFilling, kHeld, kRemoving };

// A fixed table, as the handler may neither allocate nor lock.
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");
Slot slots[kSlots];

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) sigaddset(&set, signal);
    return set;
}

// Async-signal-safe: unlink, sigaction and raise only. The signal, held back while the handler
// runs, ends the program with its default action once the handler returns.
extern "C" void RemoveHeldFilesAndEnd(int signal) {
    for (Slot& slot : slots) {
        int held = kHeld;
        if (slot.state.compare_exchange_strong(held, kRemoving)) unlink(slot.path);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

void InstallHandlerWhereDefault() {
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction handler {};
        handler.sa_handler = RemoveHeldFilesAndEnd;
        handler.sa_mask = EndingSignals();  // one removal at a time
        sigaction(signal, &handler, nullptr);
    }
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlerWhereDefault);
    if (path.size() >= sizeof(Slot::path)) return;
    for (int k = 0; k < kSlots; ++k) {
        int free = kFree;
        if (!slots[k].state.compare_exchange_strong(free, kFilling)) continue;
        std::memcpy(slots[k].path, path.c_str(), path.size() + 1);
        slots[k].state.store(kHeld);
        slot_ = k;
        return;
    }
}

RemovedOnSignal::~RemovedOnSignal() {
    if (slot_ < 0) return;
    int held = kHeld;
    if (slots[slot_].state.compare_exchange_strong(held, kFree)) return;
    // A handler on another thread is removing the file and ending the program: its path must
    // stay as it is until then.
    for (;;) sched_yield();
}

EndingSignalsHeld::EndingSignalsHeld() {
    const sigset_t ending = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &ending, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}
