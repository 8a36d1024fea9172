// Ctrl-C for commands that run until stopped: while an InterruptWatch lives, SIGINT and SIGTERM
// do not end the process but are noticed by Interrupted(). Make it before any thread starts
// (the MIDI backends start threads), so that every thread leaves the signals to it.
#pragma once

#include <signal.h>

namespace elq::app {

class InterruptWatch {
  public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // True once a signal has come; stays true.
    bool Interrupted();

  private:
    sigset_t previous_mask_;
    int fd_ = -1;
    bool interrupted_ = false;
};

}  // namespace elq::app
