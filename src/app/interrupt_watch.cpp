#include "app/interrupt_watch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>

#include "base/safe_file.h"

namespace elq::app {

namespace {

// Ends the process by signal so that the parent (a shell loop, a script) sees how it ended.
[[noreturn]] void EndBySignal(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);  // not reached: the default action ends the process
}

// The handler runs once (SA_RESETHAND); the signal it raises again waits until it returns and
// then ends the process by the default action.
void RemoveTemporariesAndEnd(int signal) {
    RemoveUnfinishedTemporaries();
    raise(signal);
}

}  // namespace

void RemoveTemporariesOnEndingSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

InterruptWatch::InterruptWatch() {
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &mask, &previous_mask_);
    fd_ = signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);
}

InterruptWatch::~InterruptWatch() {
    StopWatching();
    if (fd_ >= 0) close(fd_);
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

bool InterruptWatch::Interrupted() {
    // While the thread watches, the signals are its to read.
    if (interrupted_ || fd_ < 0 || watcher_.joinable()) return interrupted_;
    signalfd_siginfo info;
    if (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) interrupted_ = true;
    return interrupted_;
}

void InterruptWatch::Watch(Actions actions) {
    if (fd_ < 0 || watcher_.joinable()) return;
    wake_fd_ = eventfd(0, EFD_CLOEXEC);
    if (wake_fd_ < 0) return;
    actions_ = std::move(actions);
    watcher_ = std::thread([this] { WatchLoop(); });
}

void InterruptWatch::StopWatching() {
    if (!watcher_.joinable()) return;
    const uint64_t one = 1;
    // An eventfd write fails only when its counter would overflow: the thread is waking then.
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
    watcher_.join();
    close(wake_fd_);
    wake_fd_ = -1;
}

void InterruptWatch::WatchLoop() {
    while (true) {
        pollfd waits[2] = {{fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) continue;  // EINTR; no other error can come
        if (waits[1].revents != 0) return;
        signalfd_siginfo info;
        if (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            Take(static_cast<int>(info.ssi_signo));
        }
    }
}

void InterruptWatch::Take(int signal) {
    if (signal == SIGINT && !interrupted_.exchange(true)) {
        if (actions_.stop) actions_.stop();
        return;
    }
    interrupted_ = true;
    RemoveUnfinishedTemporaries();
    if (actions_.silence) actions_.silence();
    EndBySignal(signal);
}

}  // namespace elq::app
