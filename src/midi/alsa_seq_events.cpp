/*
 * Converts between sequencer events and MIDI bytes, and decides how system ports are named and
 * which ones are listed. PackSeqEvent decodes a non-SysEx event into at most three bytes and packs
 * them. SeqSysExJoiner rebuilds a SysEx message split over several events, within a byte limit.
 * EncodeSeqEvent builds an outgoing event from one complete message, while SeqPortName and
 * ListedSeqPort supply the backend's port lists.
 */
#include "midi/alsa_seq_events.h"

#include "midi/short_message.h"

namespace elq {

bool PackSeqEvent(snd_midi_event_t* decoder, const snd_seq_event_t& event, uint32_t& packed) {
    if (event.type == SND_SEQ_EVENT_SYSEX) return false;
    unsigned char bytes[3] = {};
    snd_midi_event_reset_decode(decoder);
    const long count = snd_midi_event_decode(decoder, bytes, sizeof bytes, &event);
    // A count of zero or less means nothing was decoded into the three bytes.
    if (count <= 0) return false;
    return PackInputMessage({bytes, static_cast<size_t>(count)}, packed);
}

SeqSysExJoiner::Step SeqSysExJoiner::Add(std::span<const uint8_t> piece) {
    if (piece.empty()) return Step::kPart;
    // A new F0 drops any unfinished message, so a lost F7 costs only that one message.
    if (piece[0] == 0xF0) {
        bytes_.clear();
        open_ = true;
        too_long_ = false;
    } else if (!open_) {
        return Step::kPart;
    }
    // Once over the limit, the rest of the message is skipped but followed to its F7. For example,
    // with a limit of 8, pieces of 6 and then 4 bytes overflow on the second piece, and if that
    // piece ends in F7 the result is kTooLong.
    if (!too_long_ && bytes_.size() + piece.size() <= limit_) {
        bytes_.insert(bytes_.end(), piece.begin(), piece.end());
    } else {
        bytes_.clear();
        too_long_ = true;
    }
    if (piece.back() != 0xF7) return Step::kPart;
    open_ = false;
    return too_long_ ? Step::kTooLong : Step::kWhole;
}

bool EncodeSeqEvent(snd_midi_event_t* encoder, std::span<const uint8_t> bytes,
                    snd_seq_event_t& event) {
    snd_seq_ev_clear(&event);
    if (bytes.empty()) return false;
    if (bytes[0] == 0xF0) {
        // SysEx needs at least F0 and F7; the event refers to bytes without copying them, and the
        // const_cast exists only because the setter takes a non-const pointer.
        if (bytes.size() < 2 || bytes.back() != 0xF7) return false;
        snd_seq_ev_set_sysex(&event, static_cast<unsigned>(bytes.size()),
                             const_cast<uint8_t*>(bytes.data()));
        return true;
    }
    // A short message must have exactly the length that ShortMessageLength gives for its status
    // byte.
    if (bytes.size() > 3 || ShortMessageLength(bytes[0]) != bytes.size()) return false;
    snd_midi_event_reset_encode(encoder);
    const long used =
        snd_midi_event_encode(encoder, bytes.data(), static_cast<long>(bytes.size()), &event);
    // The encoder must consume every byte and produce a real event.
    return used == static_cast<long>(bytes.size()) && event.type != SND_SEQ_EVENT_NONE;
}

std::string SeqPortName(const std::string& client, const std::string& port, int clientId,
                        int portId) {
    return client + ":" + port + " " + std::to_string(clientId) + ":" + std::to_string(portId);
}

bool ListedSeqPort(unsigned capability, unsigned type, bool forInput) {
    // Ports flagged NO_EXPORT, such as the announce ports this program makes, are never listed.
    if ((capability & SND_SEQ_PORT_CAP_NO_EXPORT) != 0) return false;
    if ((type & (SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH |
                 SND_SEQ_PORT_TYPE_APPLICATION)) == 0) {
        return false;
    }
    // Both the plain and the subscription capability are required; for inputs, READ alone is not
    // enough.
    const unsigned wanted = forInput ? SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                     : SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    return (capability & wanted) == wanted;
}

}  // namespace elq
