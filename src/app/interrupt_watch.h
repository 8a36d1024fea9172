// Ctrl-C for commands that run until stopped: while an InterruptWatch lives, SIGINT and SIGTERM
// do not end the process but are noticed by Interrupted(). Make it before any thread starts
// (the MIDI backends start threads), so that every thread leaves the signals to it.
//
// A command whose work may not poll (a program's event section looping) calls Watch: a thread
// of the watch's own then takes the signals as they come. The first SIGINT calls actions.stop
// on that thread; a second SIGINT, or a SIGTERM, calls actions.silence there and then ends the
// process by that signal, at once, as users expect of a command-line tool, leaving no
// temporary file of a save behind.
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace elq::app {

// Makes SIGINT, SIGTERM and SIGHUP, where they would end the process, first remove the
// temporary files of saves in progress. Call it once, at the start of main; an InterruptWatch
// does the same for the signals it takes.
void RemoveTemporariesOnEndingSignals();

class InterruptWatch {
  public:
    struct Actions {
        std::function<void()> stop;     // must be safe to call from another thread
        std::function<void()> silence;  // last words before the forced end
    };

    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // True once a signal has come; stays true.
    bool Interrupted();

    // Starts the watching thread; StopWatching (or the destructor) ends it. Call StopWatching
    // before what the actions use goes away.
    void Watch(Actions actions);
    void StopWatching();

  private:
    void WatchLoop();
    void Take(int signal);

    sigset_t previous_mask_;
    int fd_ = -1;
    int wake_fd_ = -1;  // tells the watching thread to end
    std::atomic<bool> interrupted_ = false;
    Actions actions_;
    std::thread watcher_;
};

}  // namespace elq::app
