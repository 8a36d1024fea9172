// Between the ALSA sequencer's events and the bytes of MIDI messages, and how its ports are
// named and chosen for the lists. Plain functions over the sequencer library that need no
// sequencer device, so that they are tested where none exists.
#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <span>
#include <string>

namespace elq {

// A short message the event carries, packed (short_message.h); false for other events
// (system exclusive, announcements, sequencer-only kinds). decoder is reset first.
bool PackSeqEvent(snd_midi_event_t* decoder, const snd_seq_event_t& event, uint32_t& packed);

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
