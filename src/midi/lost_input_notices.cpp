/*
 * Turns the queue's running total of dropped messages into lines for the user: Update holds lines
 * back to one per kQuietUs, and TakeTotal reports the sum since its last call.
 */
#include "midi/lost_input_notices.h"

namespace elq {

std::string LostInputLine(uint64_t lost) {
    return "MIDI input: " + std::to_string(lost) + (lost == 1 ? " message" : " messages") +
           " lost, the input queue was full";
}

std::string LostInputNotices::Update(uint64_t droppedTotal, int64_t nowUs) {
    // An unsigned difference from the last total seen; for example, seen_ 5 and droppedTotal 8
    // give 3.
    const uint64_t lost = droppedTotal - seen_;
    seen_ = droppedTotal;
    untold_ += lost;
    total_ += lost;
    // For example, after a line at 1,000,000 us, losses seen at 1,400,000 us wait in untold_ until
    // an Update at 2,000,000 us or later.
    if (untold_ == 0 || (told_ && nowUs - last_line_us_ < kQuietUs)) return {};
    told_ = true;
    last_line_us_ = nowUs;
    const uint64_t count = untold_;
    untold_ = 0;
    return LostInputLine(count);
}

std::string LostInputNotices::TakeTotal(uint64_t droppedTotal) {
    total_ += droppedTotal - seen_;
    seen_ = droppedTotal;
    // Untold losses are already counted in total_, so they are cleared here rather than told a
    // second time.
    untold_ = 0;
    const uint64_t count = total_;
    total_ = 0;
    return count == 0 ? std::string() : LostInputLine(count);
}

}  // namespace elq
