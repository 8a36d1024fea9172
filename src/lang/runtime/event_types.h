// Event type codes of the language (the Type variable) and their translation to and from the
// chain store's Status codes, and the tidying of hex text typed by a program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace elq::lang {

// Type codes.
enum EventType : int32_t {
    kTypeNone = 0,
    kTypeNoteOn = 1,
    kTypeNoteOff = 2,
    kTypeController = 3,
    kTypeProgramChange = 4,
    kTypePitchBend = 5,
    kTypeKeyAftertouch = 6,
    kTypeChannelAftertouch = 7,
    kTypeMidiStart = 8,
    kTypeMidiStop = 9,
    kTypeMidiClock = 10,
    kTypeSysEx = 11,
    kTypeOther = 12,
    // The system messages that reach the MIDI In section, and that SENDEVENT sends.
    kTypeMidiContinue = 13,   // FBh
    kTypeSongPosition = 14,   // F2h: Databyte1 the low 7 bits, Databyte2 the high 7 bits
    kTypeSongSelect = 15,     // F3h: Databyte1 the song
    kTypeTimeCode = 16,       // F1h, MIDI time code quarter frame: Databyte1 its data byte
    kTypeTuneRequest = 17,    // F6h
    kTypeActiveSensing = 18,  // FEh
};

// The Status for the event variables Type, Channel and MetaType. Channel is not range-checked:
// channel 17 spills into the next status, as the arithmetic gives. 0 for a Type without one.
int32_t StatusFromType(int32_t type, int32_t channel, int32_t metaType);

// The Type of a Status: channel messages by their high nibble, 248/250/252 as clocks, -1 as
// SysEx, 0..127 (metas) as Type 12; any other status gives 0.
int32_t TypeFromStatus(int32_t status);

// The Type of a message received at a MIDI input: as TypeFromStatus for channel messages, but a
// status below 128 counts as a note-off and a note-on with velocity 0 is a note-off; system
// messages by the table above, kTypeNone for the ones without a type.
int32_t TypeOfIncoming(int32_t status, int32_t data2);

// The text in hex text form ("F0 43 10 F7 "): spaces, CR and LF dropped, upper case, a space
// after every pair. Empty when anything but hex digits remains or the digit count is odd.
std::string NormalizeHexText(std::string_view text);

// True when INSERTEVENT and UPDATEEVENT keep Text as typed for this Type and MetaType (the
// text metas 1, 2, 3, 5, 6); otherwise Text is normalized as hex text.
bool KeepsPlainText(int32_t type, int32_t metaType);

}  // namespace elq::lang
