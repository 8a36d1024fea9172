// Result codes of MIDI device calls and the texts shown for them. The codes are those that
// the configuration, programs and users know from the device layer; 0 is success.
#pragma once

#include <string>

#include "base/status.h"

namespace elq {

constexpr int kMidiOk = 0;
constexpr int kMidiError = 1;  // unspecified
constexpr int kMidiBadDeviceId = 2;
constexpr int kMidiNotEnabled = 3;
constexpr int kMidiAllocated = 4;
constexpr int kMidiInvalidHandle = 5;
constexpr int kMidiNoDriver = 6;
constexpr int kMidiStillPlaying = 65;
constexpr int kMidiNoMapper = 66;
constexpr int kMidiNotReady = 67;
constexpr int kMidiNoDevice = 68;
constexpr int kMidiNoMemory = -1;

inline constexpr const char* kMidiErrorTitle = "MIDI ERROR";
inline constexpr const char* kUnableToOpenMidiIn = "Unable to open MIDI in";

// The text for a result code; "Midi device error!" for codes without one of their own.
const char* MidiErrorText(int code);

// The failure of a device call as the user is told of it: the code and its text, for a warning
// box titled kMidiErrorTitle.
Status MidiError(int code);

}  // namespace elq
