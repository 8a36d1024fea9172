// Decodes the events of one track chunk, one at a time, into the values a chain event takes.
// The same chunk, started with the same running status, always yields the same events and
// stops at the same place, so a file can be gone through twice: once to find where each chunk
// ends and what it leaves behind, once to merge the tracks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chains/smf_byte_cursor.h"

namespace elq::smf {

// How an event's bytes become its Text: not at all, as they are, or as hex text.
enum class TextForm : uint8_t { kNone, kBytes, kHex };

struct TrackEvent {
    int32_t ticks = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    TextForm form = TextForm::kNone;
    std::string_view data;  // the bytes that become Text; a view into the file
};

class TrackDecoder {
  public:
    // The chunk's events start at start in bytes and take length bytes; the last event may
    // run past that end, as it does in a file that was cut or miscounted. runningStatus is
    // the one the track before left.
    TrackDecoder(std::string_view bytes, size_t start, uint32_t length, int runningStatus);

    // Moves to the next event that leaves a trace in a chain (empty metas, End of Track among
    // them, do not). False at the chunk's end and at an event that cannot be read.
    bool Next();
    const TrackEvent& Event() const { return event_; }
    int32_t Ticks() const { return event_.ticks; }
    bool Damaged() const { return damaged_; }
    // Where the reading stopped, and the running status it leaves for the next track.
    size_t Pos() const { return cursor_.Pos(); }
    int RunningStatus() const { return runningStatus_; }

  private:
    enum class Step { kEvent, kNoTrace, kUnreadable };
    // Each reads one event into event_ and says whether it leaves a trace.
    Step ReadEvent();
    Step ReadMeta();
    Step ReadTimeSignature(std::string_view data);
    Step ReadChannelMessage(int first);
    Step ReadSysEx();
    Step Keep(int status, int data1, int data2, TextForm form = TextForm::kNone,
              std::string_view data = {});

    ByteCursor cursor_;
    const size_t end_;
    int64_t ticks_ = 0;
    int runningStatus_;
    bool damaged_ = false;
    TrackEvent event_;
};

}  // namespace elq::smf
