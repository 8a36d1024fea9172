// Between the ALSA sequencer's events and the bytes of MIDI messages, and how its ports are
// named and chosen for the lists. Plain functions over the sequencer library that need no
// sequencer device, so that they are tested where none exists.
#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace elq {

// A short message the event carries, packed (short_message.h); false for other events
// (system exclusive, announcements, sequencer-only kinds). decoder is reset first.
bool PackSeqEvent(snd_midi_event_t* decoder, const snd_seq_event_t& event, uint32_t& packed);

// Joins the pieces a system exclusive message comes in from the sequencer (it splits long ones)
// into the whole message, F0 to F7. A piece that starts with F0 starts a new message; pieces
// without a message to continue are ignored.
class SeqSysExJoiner {
  public:
    enum class Step { kPart, kWhole, kTooLong };
    // The room for the longest message is taken here, on the thread that opens the input, so
    // that joining on the input thread never allocates.
    explicit SeqSysExJoiner(size_t limit) : limit_(limit) { bytes_.reserve(limit); }
    // kWhole when the piece completed a message, which is then in Message() until the next
    // Add; kTooLong when it ended one longer than the limit, which is dropped.
    Step Add(std::span<const uint8_t> piece);
    std::span<const uint8_t> Message() const { return bytes_; }

  private:
    size_t limit_;
    std::vector<uint8_t> bytes_;
    bool open_ = false;  // a message has begun and not ended
    bool too_long_ = false;
};

// The event for one complete message, short or system exclusive: a system exclusive event
// points into bytes, which must outlive it. False when bytes are no complete message.
bool EncodeSeqEvent(snd_midi_event_t* encoder, std::span<const uint8_t> bytes,
                    snd_seq_event_t& event);

// How a port shows in the lists: "client name:port name client:port".
std::string SeqPortName(const std::string& client, const std::string& port, int clientId,
                        int portId);

// Whether a port of another client belongs in a list: MIDI ports that others may subscribe
// to, readable ones for the inputs and writable ones for the outputs.
bool ListedSeqPort(unsigned capability, unsigned type, bool forInput);

}  // namespace elq
