/*
 * Maps MIDI result codes to fixed texts for the user, and pairs a code with its text in a Status.
 */
#include "midi/midi_errors.h"

namespace elq {

const char* MidiErrorText(int code) {
    switch (code) {
        case kMidiBadDeviceId:
            return "Bad Device ID! ";
        case kMidiNotEnabled:
            return "Device not enabled!";
        case kMidiAllocated:
            return "Device already allocated!";
        case kMidiInvalidHandle:
            return "Invalid Device Handle!";
        case kMidiNoDriver:
            return "Driver not found!";
        case kMidiStillPlaying:
            return "Device still playing!";
        case kMidiNoMapper:
            return "MIDI Mapper device not found!";
        case kMidiNotReady:
            return "Hardware not ready! ";
        case kMidiNoDevice:
            return "Device not present!";
        case kMidiNoMemory:
            return "Out of memory!";
        // kMidiOk, kMidiError and any code not listed above get this generic text.
        default:
            return "Midi device error!";
    }
}

Status MidiError(int code) {
    // The code is passed on unchanged next to its text, so a caller can show both or test the
    // code.
    return Status(code, MidiErrorText(code));
}

}  // namespace elq
