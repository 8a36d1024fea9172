// Decodes the events of one track chunk, one at a time, into the values a chain event takes.
// The same chunk, started with the same running status, always yields the same events and
// stops at the same place, so a file can be gone through twice: once to find where each chunk
// ends and what it leaves behind, once to merge the tracks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chains/chain_event.h"
#include "chains/smf_byte_cursor.h"
#include "chains/smf_format.h"

namespace elq::smf {

// How an event's bytes become its Text: not at all, as they are, as hex text, or as hex text
// after the packet's first byte (F0 or F7 of a SysEx).
enum class TextForm : uint8_t { kNone, kBytes, kHex, kPacket };

struct TrackEvent {
    int32_t ticks = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    TextForm form = TextForm::kNone;
    std::string_view data;  // the bytes that become Text; a view into the file
    int lead = 0;           // the packet's first byte, for kPacket
};

// True when nothing but zero bytes follows pos: padding after the last chunk, not data.
inline bool OnlyZerosFrom(std::string_view bytes, size_t pos) {
    return pos >= bytes.size() || bytes.find_first_not_of('\0', pos) == std::string_view::npos;
}

class TrackDecoder {
  public:
    // The chunk's events start at start in bytes and take length bytes, as its header claims.
    // The claim is checked against the events: the last event may run past that end, a track
    // whose End of Track is not there yet at the end and is followed by no chunk goes on until
    // it comes, and one whose End of Track comes early with a track chunk right after it stops
    // there. runningStatus is the one the track before left.
    TrackDecoder(std::string_view bytes, size_t start, uint32_t length, int runningStatus);

    // Moves to the next event that leaves a trace in a chain (empty metas, End of Track among
    // them, do not). False at the chunk's end and at an event that cannot be read.
    bool Next();
    const TrackEvent& Event() const { return event_; }
    int32_t Ticks() const { return event_.ticks; }
    bool Damaged() const { return damaged_; }
    // True once reading has stopped somewhere other than where the chunk's length said.
    bool LengthMismatch() const { return mismatch_; }
    // Where the reading stopped, and the running status it leaves for the next track.
    size_t Pos() const { return cursor_.Pos(); }
    int RunningStatus() const { return running_status_; }
    // The time the track has reached: once Next() has returned false, its End of Track time.
    int32_t EndTicks() const { return static_cast<int32_t>(ticks_); }

  private:
    enum class Step { kEvent, kNoTrace, kEndOfTrack, kUnreadable };
    // Each reads one event into event_ and says whether it leaves a trace.
    Step ReadEvent();
    Step ReadMeta();
    Step ReadTimeSignature(std::string_view data);
    Step ReadChannelMessage(int first);
    Step ReadSysEx(int lead);
    Step Keep(int status, int data1, int data2, TextForm form = TextForm::kNone,
              std::string_view data = {});
    // Where the claimed length and the events disagree: each says whether reading goes on.
    void AtEndOfTrack();
    bool GoesPastClaimedEnd();
    // True at the file's end or at four letters, as a chunk's tag starts.
    bool AtChunkBoundary() const;

    std::string_view bytes_;
    ByteCursor cursor_;
    size_t end_;
    int64_t ticks_ = 0;
    int running_status_;
    bool damaged_ = false;
    bool mismatch_ = false;
    bool ended_ = false;       // the last event read was End of Track
    bool stopped_ = false;     // End of Track ended the track before its claimed end
    bool past_claim_ = false;  // reading on past the claimed end, up to End of Track
    TrackEvent event_;
};

// The steps every event takes, kept where the compiler can see them.

inline bool TrackDecoder::Next() {
    do {
        while (!damaged_ && !stopped_ && cursor_.Pos() < end_) {
            switch (ReadEvent()) {
                case Step::kEvent:
                    ended_ = false;
                    return true;
                case Step::kNoTrace:
                    break;
                case Step::kEndOfTrack:
                    AtEndOfTrack();
                    break;
                case Step::kUnreadable:
                    // The track ends with the last event read whole.
                    damaged_ = true;
                    ticks_ = event_.ticks;
                    break;
            }
        }
    } while (!damaged_ && !stopped_ && GoesPastClaimedEnd());
    return false;
}

inline TrackDecoder::Step TrackDecoder::ReadEvent() {
    uint64_t delta = 0;
    int first = 0;
    if (!cursor_.VarLen(delta) || !cursor_.Byte(first)) return Step::kUnreadable;
    if (delta > static_cast<uint64_t>(INT32_MAX - ticks_)) return Step::kUnreadable;
    ticks_ += static_cast<int64_t>(delta);
    if (first < kFirstSystemStatus) return ReadChannelMessage(first);
    if (first == kMetaEvent) return ReadMeta();
    return ReadSysEx(first);
}

inline TrackDecoder::Step TrackDecoder::ReadChannelMessage(int first) {
    int status = first, data1 = 0, data2 = 0;
    if ((first & kStatusBit) != 0) {
        if (!cursor_.Byte(data1)) return Step::kUnreadable;
    } else {
        // A data byte with no status before it cannot be read.
        if (running_status_ == 0) return Step::kUnreadable;
        status = running_status_;
        data1 = first;
    }
    running_status_ = status;
    if (!HasOneDataByte(status) && !cursor_.Byte(data2)) return Step::kUnreadable;
    // A byte with the status bit where data belongs is damage; it is kept as the writer would
    // write it, so that what is read and what is saved agree.
    data1 = std::min(data1, int{kHighestDataByte});
    data2 = std::min(data2, int{kHighestDataByte});
    if ((status & 0xF0) == kNoteOnBase && data2 == 0) status = kNoteOffBase | (status & 0x0F);
    return Keep(status, data1, data2);
}

inline TrackDecoder::Step TrackDecoder::Keep(int status, int data1, int data2, TextForm form,
                                             std::string_view data) {
    event_.ticks = static_cast<int32_t>(ticks_);
    event_.status = status;
    event_.data1 = data1;
    event_.data2 = data2;
    event_.form = form;
    event_.data = data;
    return Step::kEvent;
}

}  // namespace elq::smf
