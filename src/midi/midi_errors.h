// Result codes of MIDI device calls and the texts shown for them. The codes are those that
// the configuration, programs and users know from the device layer; 0 is success.
#pragma once

#include <string>

namespace elq {

class Prompts;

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

// The warning box titled "MIDI ERROR" with the code's text.
void ShowMidiError(Prompts& prompts, int code);

}  // namespace elq
