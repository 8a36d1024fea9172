/*
 * Echoes console text to a stream one character at a time. Write holds a CR until the next
 * character shows whether it is part of CR LF. In quiet mode, Put holds the start of a line in
 * held_ while it is still a prefix of a progress line, and EndLine drops the held line only when
 * it is exactly one. Finish writes any CR and held text still pending.
 */
#include "app/console_echo.h"

#include <array>

namespace elq::app {

namespace {

constexpr std::array<std::string_view, 4> kProgressLines = {
    "========== Compiling... ========",
    "========== Running... ==========",
    "========== Stopped =============",
    "========== Finished ============",
};

// True while start is a prefix of any progress line: "====" can still become each of them, but
// "==x" can become none.
bool MayBecomeProgressLine(std::string_view start) {
    for (std::string_view line : kProgressLines) {
        if (line.starts_with(start)) return true;
    }
    return false;
}

}  // namespace

bool IsProgressLine(std::string_view line) {
    for (std::string_view progress : kProgressLines) {
        if (line == progress) return true;
    }
    return false;
}

void ConsoleEcho::Write(std::string_view appended) {
    for (char c : appended) {
        // A CR followed by LF ends one line; a CR followed by anything else is written as itself,
        // before that character.
        if (pending_cr_) {
            pending_cr_ = false;
            if (c == '\n') {
                EndLine();
                continue;
            }
            Put('\r');
        }
        if (c == '\r') {
            pending_cr_ = true;
        } else if (c == '\n') {
            EndLine();
        } else {
            Put(c);
        }
    }
    // Flushed after every Write so a prompt without its newline shows at once.
    out_.flush();
}

void ConsoleEcho::Finish() {
    if (pending_cr_) Put('\r');
    pending_cr_ = false;
    // Held text is written without a newline, since its line has not ended.
    out_ << held_;
    held_.clear();
    out_.flush();
}

void ConsoleEcho::LineEndedOutside() {
    Finish();
    line_started_ = false;
}

void ConsoleEcho::Put(char c) {
    if (quiet_ && !line_started_) {
        held_ += c;
        // Holding goes on while held_ is a prefix, such as "===". Once it is not, as with "===a",
        // the held text is written and line_started_ sends the rest of the line straight to out_.
        if (MayBecomeProgressLine(held_)) return;
        out_ << held_;
        held_.clear();
    } else {
        out_ << c;
    }
    line_started_ = true;
}

void ConsoleEcho::EndLine() {
    // Only an exact progress line is dropped; a held line that is just "==========" is still
    // printed when it ends.
    const bool drop = quiet_ && IsProgressLine(held_);
    if (!drop) out_ << held_ << '\n';
    held_.clear();
    line_started_ = false;
}

}  // namespace elq::app
