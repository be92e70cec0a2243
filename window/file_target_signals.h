#pragma once
// Temporary files that a signal ending the program (SIGINT, SIGTERM, SIGHUP) removes before the
// program ends, so that an interrupted write leaves nothing beside its target. A signal that the
// program ignores, or that has a handler of its own, is left as it is.
#include <signal.h>

#include <string>

class RemovedOnSignal {
  public:
    // Held until destroyed. A name too long for the table, or one more than the table holds at
    // once, is not held: the write goes on without that guard.
    explicit RemovedOnSignal(const std::string& path);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  private:
    int slot_ = -1;
};

// Holds the ending signals back on the calling thread while it lives, so that no file is made in
// the moment before its name is held.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_;
};
