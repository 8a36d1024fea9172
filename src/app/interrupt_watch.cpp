#include "app/interrupt_watch.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace elq::app {

InterruptWatch::InterruptWatch() {
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &mask, &previous_mask_);
    fd_ = signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);
}

InterruptWatch::~InterruptWatch() {
    if (fd_ >= 0) close(fd_);
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

bool InterruptWatch::Interrupted() {
    if (interrupted_ || fd_ < 0) return interrupted_;
    signalfd_siginfo info;
    if (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) interrupted_ = true;
    return interrupted_;
}

}  // namespace elq::app
