/*
 * Watches the ALSA sequencer for clients and ports that start, exit or change, and calls a
 * callback when any do. The constructor calls Open, which makes an input-only, nonblocking client
 * with a hidden port subscribed to the system announce port, plus an eventfd that serves only to
 * stop the thread. If all of that succeeds, the constructor starts a thread running Run. Run polls
 * the sequencer's descriptors together with the eventfd, drains every waiting event at each
 * wakeup, and calls notice once for each batch that held a port change. The destructor signals the
 * eventfd and joins the thread, then closes the eventfd and the sequencer.
 */
#include "midi/alsa_port_watch.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace elq {

namespace {

bool IsPortChange(const snd_seq_event_t& event) {
    switch (event.type) {
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_EXIT:
        case SND_SEQ_EVENT_CLIENT_CHANGE:
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_EXIT:
        case SND_SEQ_EVENT_PORT_CHANGE:
            return true;
        default:
            return false;
    }
}

}  // namespace

struct AlsaPortWatch::Impl {
    std::function<void()> notice;
    snd_seq_t* seq = nullptr;
    int stop_fd = -1;
    std::thread thread;

    bool Open() {
        // Nonblocking, so the loop in DrainEvents ends once no event is waiting instead of
        // blocking.
        if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return false;
        snd_seq_set_client_name(seq, "Elqworks watch");
        // NO_EXPORT keeps this port out of port lists such as the ones ListedSeqPort builds.
        const int port = snd_seq_create_simple_port(
            seq, "announce", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
            SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0) return false;
        if (snd_seq_connect_from(seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) <
            0) {
            return false;
        }
        // Only whether the eventfd is readable matters; its counter value is never read.
        stop_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        return stop_fd >= 0;
    }

    // True when any of the waiting events says that a port came or went.
    bool DrainEvents() {
        bool changed = false;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq, &event) >= 0) {
            if (event != nullptr && IsPortChange(*event)) changed = true;
        }
        return changed;
    }

    void Run() {
        const int count = snd_seq_poll_descriptors_count(seq, POLLIN);
        // Holds one slot more than the sequencer needs; the last slot is the stop eventfd.
        std::vector<pollfd> fds(static_cast<size_t>(count) + 1);
        snd_seq_poll_descriptors(seq, fds.data(), static_cast<unsigned>(count), POLLIN);
        fds.back() = {stop_fd, POLLIN, 0};
        for (;;) {
            // A failed poll, such as one interrupted by a signal, simply polls again.
            if (poll(fds.data(), fds.size(), -1) < 0) continue;
            // Stop is checked before events, so announcements still pending when the destructor
            // asks to stop are dropped.
            if ((fds.back().revents & POLLIN) != 0) return;
            if (DrainEvents()) notice();
        }
    }
};

AlsaPortWatch::AlsaPortWatch(std::function<void()> notice) : impl_(std::make_unique<Impl>()) {
    impl_->notice = std::move(notice);
    // When Open fails, no thread starts, Running stays false and notice is never called; the
    // destructor still closes whatever Open made.
    if (impl_->Open()) impl_->thread = std::thread([this] { impl_->Run(); });
}

AlsaPortWatch::~AlsaPortWatch() {
    if (impl_->thread.joinable()) {
        const uint64_t one = 1;
        // The write makes the eventfd readable, and Run returns after its next poll.
        [[maybe_unused]] const ssize_t written = write(impl_->stop_fd, &one, sizeof one);
        impl_->thread.join();
    }
    if (impl_->stop_fd >= 0) close(impl_->stop_fd);
    if (impl_->seq != nullptr) snd_seq_close(impl_->seq);
}

bool AlsaPortWatch::Running() const {
    return impl_->thread.joinable();
}

}  // namespace elq
