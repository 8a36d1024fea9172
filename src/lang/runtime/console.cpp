/*
 * Keeps the console text and tells the observer after every change. AppendLine and AppendText both
 * go through Append, which trims the oldest text once the console grows too long. ReadInputReply
 * scans backward from the end to pick out the user's INPUT reply.
 */
#include "lang/runtime/console.h"

namespace elq::lang {

void Console::Clear() {
    text_.clear();
    if (observer_) observer_->ConsoleCleared();
}

void Console::AppendLine(std::string_view text) {
    std::string line;
    // A text that would run on from an unfinished line gets its own line first.
    if (!text_.empty() && !text.empty() && text_.back() != '\n') line = "\r\n";
    line += text;
    line += "\r\n";
    Append(line);
}

void Console::AppendText(std::string_view text) {
    Append(text);
}

void Console::Append(std::string_view text) {
    text_ += text;
    // Example: at 10050 characters the first 49 are dropped.
    if (text_.size() > kMaxLength) text_.erase(0, text_.size() - kKeptLength);
    if (observer_) observer_->ConsoleAppended(text);
}

std::optional<std::string> Console::ReadInputReply() const {
    std::optional<std::string> reply;
    const size_t size = text_.size();
    // The reply ends before the CR LF that Enter inserted.
    const size_t end = size >= 2 ? size - 2 : 0;
    for (size_t i = size; i-- > 0;) {
        const char c = text_[i];
        if (c == '?') {
            const size_t start = i + 2;
            // Each '?' found overwrites the reply, so the leftmost one wins; start skips "? ".
            reply = start < end ? text_.substr(start, end - start) : std::string();
        } else if ((c == '\r' || c == '\n') && size - 1 - i >= 5) {
            break;
        }
    }
    return reply;
}

}  // namespace elq::lang
