// What the user hears of MIDI input lost to a full input queue: a line at most once a second
// while it goes on, and the total at the end of a run.
#pragma once

#include <cstdint>
#include <string>

namespace elq {

// "MIDI input: 3 messages lost, the input queue was full"
std::string LostInputLine(uint64_t lost);

class LostInputNotices {
  public:
    static constexpr int64_t kQuietUs = 1'000'000;

    // Records the queue's running total of dropped messages as seen at nowUs. Returns the
    // line to show now, for every loss not yet told, or "" when there is none or a line was
    // given less than a second ago (the loss is then told with a later one).
    std::string Update(uint64_t droppedTotal, int64_t nowUs);
    // The line for everything lost since the last call of this ("" when nothing was); what is
    // still untold needs no line of its own afterwards.
    std::string TakeTotal(uint64_t droppedTotal);

  private:
    uint64_t seen_ = 0;    // the queue's total when last looked at
    uint64_t untold_ = 0;  // lost, no line yet
    uint64_t total_ = 0;   // lost since the last TakeTotal
    int64_t last_line_us_ = 0;
    bool told_ = false;  // a line was given (last_line_us_ holds)
};

}  // namespace elq
