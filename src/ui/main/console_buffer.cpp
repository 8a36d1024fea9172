/*
 * Hands console text between threads under one mutex. Append and Clear change the pending chunk
 * and return true only for the first change after the last Take, which hands the chunk over and
 * rearms that report.
 */
#include "ui/main/console_buffer.h"

#include "lang/runtime/console.h"

namespace elq::ui {

bool ConsoleBuffer::Append(std::string_view text) {
    std::lock_guard lock(mutex_);
    pending_.text += text;
    constexpr size_t kKept = lang::Console::kKeptLength;
    if (pending_.text.size() > kKept) {
        // What was shown before is older still: the window drops it too.
        pending_.text.erase(0, pending_.text.size() - kKept);
        pending_.cleared = true;
    }
    return MarkPending();
}

bool ConsoleBuffer::Clear() {
    std::lock_guard lock(mutex_);
    pending_.text.clear();
    pending_.cleared = true;
    return MarkPending();
}

ConsoleBuffer::Chunk ConsoleBuffer::Take() {
    std::lock_guard lock(mutex_);
    Chunk chunk = std::move(pending_);
    // Resets pending_ explicitly: a moved-from string's contents are not guaranteed.
    pending_ = Chunk();
    notified_ = false;
    return chunk;
}

bool ConsoleBuffer::MarkPending() {
    if (notified_) return false;
    notified_ = true;
    return true;
}

}  // namespace elq::ui
