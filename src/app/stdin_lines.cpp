/*
 * Hands out standard input line by line from a buffer that Fill tops up in chunks. Fill waits in
 * short polls, so an interrupt is noticed between waits even when no bytes arrive. ReadLine calls
 * Fill until a line end is buffered or input ends. Once at_end_ is set it stays set, so later
 * calls only drain the buffer and then report kEnd.
 */
#include "app/stdin_lines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace elq::app {

namespace {
constexpr int kPollMs = 20;  // how often a wait looks for Ctrl-C
}  // namespace

bool StdinLines::Fill() {
    while (true) {
        if (interrupts_.Interrupted()) return false;
        pollfd wait{fd_, POLLIN, 0};
        // A result of 0 means the 20 ms ran out with nothing to read; the loop goes round to check
        // for Ctrl-C again.
        const int ready = poll(&wait, 1, kPollMs);
        if (ready < 0 && errno != EINTR) {
            at_end_ = true;
            return false;
        }
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t got = read(fd_, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            at_end_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(got));
        return true;
    }
}

StdinLines::Outcome StdinLines::ReadLine(std::string& line) {
    size_t end;
    while ((end = buffer_.find('\n')) == std::string::npos) {
        // at_end_ is tested first so Fill is not called again after the end. When Fill fails
        // without setting at_end_, it was an interrupt, and any partial line stays buffered for
        // the next call.
        if (at_end_ || !Fill()) {
            if (!at_end_) return Outcome::kInterrupted;
            if (buffer_.empty()) return Outcome::kEnd;
            end = buffer_.size();
            break;
        }
    }
    line = buffer_.substr(0, end);
    // The line end is erased only when there was one; for a last line without one, end equals the
    // buffer size and the whole buffer goes.
    buffer_.erase(0, end < buffer_.size() ? end + 1 : end);
    if (line.ends_with('\r')) line.pop_back();
    return Outcome::kLine;
}

}  // namespace elq::app
