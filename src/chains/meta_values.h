// The values a file's tempo and time-signature events hold beyond what the chain shows. A chain
// shows a tempo as whole quarter notes per minute and keeps the file's microseconds in Text;
// the kept bytes count for as long as they still give the shown tempo, so that changing the
// tempo changes what is written and played.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chains/chain_event.h"

namespace elq {

// Microseconds held in big-endian bytes; UINT64_MAX when they do not fit.
uint64_t MicrosecondsOf(std::string_view bytes);

// Quarter notes per minute, rounded (halves to even) and at most INT16_MAX, for microseconds
// per quarter note held in big-endian bytes; 0 for 0 microseconds.
int TempoFromMicrosecondBytes(std::string_view bytes);

// The microsecond bytes a tempo event keeps, when they still give its Data1; empty otherwise.
std::string KeptTempoBytes(const ChainEvent& tempo);

// Quarter notes per minute of a tempo event, exact where it keeps the file's microseconds.
double ExactTempo(const ChainEvent& tempo);

// The longest quarter note a tempo event can hold: three bytes of microseconds.
constexpr int32_t kMaxTempoMicroseconds = 0xFFFFFF;

// Microseconds per quarter note of a tempo event as a save writes them: the kept bytes, or those
// of its Data1 (120 for a Data1 of 0 or less).
int32_t TempoMicroseconds(const ChainEvent& tempo);
// Microseconds per quarter note of a whole tempo (rounded; 0 for 0 or less).
int32_t MicrosecondsOfTempo(int32_t perMinute);
// Quarter notes per minute for microseconds, rounded as a file's are read; 0 for 0 or less.
int TempoOfMicroseconds(int32_t micros);
// The hex text a tempo event keeps for microseconds: three bytes, "07 A1 20 " (four for the
// slowest tempos, which three cannot hold).
std::string TempoHexText(int32_t micros);

// Clocks per click and 32nd notes per quarter of a time signature: the file's, or 24 and 8.
struct SignatureClocks {
    int clocksPerClick = 24;
    int thirtySeconds = 8;
};
SignatureClocks KeptSignatureClocks(const ChainEvent& signature);

}  // namespace elq
