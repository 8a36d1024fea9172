// Loads a Standard MIDI File (format 0 or 1) into a chain.
//
// The file's events become chain events by one mapping that the writer follows backwards:
// channel messages keep their bytes (a note-on with velocity 0 becomes a note-off), tempo
// becomes Status 81 with quarter notes per minute, a time signature Status 88 with numerator
// and denominator, text metas keep their bytes, other metas and SysEx become hex text. Every
// event carries the 1-based number of its track chunk; all tracks merge into one chain by time.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "chains/chain_store.h"

namespace elq {

// The codes of a read's Status.
enum class SmfReadStatus {
    kRead = Status::kOkCode,  // the whole file was read
    kDamaged,                 // the file ends inside a chunk or holds an unreadable event
    kPoolFull,                // the store ran out of room
    kCannotOpen,              // the file could not be opened or read
    kNotMidiFile,             // no "MThd" at the start
    kUnsupportedFormat,       // format 2 or higher
    kSmpteDivision,           // the division counts SMPTE frames
};

struct SmfReadResult {
    // Ok for kRead; otherwise its code is the SmfReadStatus and its message a sentence naming
    // the path.
    Status status;
    // True when the chain holds the file's events: all of them, or (damaged, pool full) those
    // before the fault, paired as usual. False leaves the chain empty.
    bool loaded = false;

    SmfReadStatus Code() const { return CodeOf<SmfReadStatus>(status); }
    // True when the message is for a message box; a file that is not a MIDI file or cannot
    // be opened is refused quietly.
    bool ShowsMessage() const {
        return Code() != SmfReadStatus::kRead && Code() != SmfReadStatus::kNotMidiFile &&
               Code() != SmfReadStatus::kCannotOpen;
    }
};

// Clears chain and fills it from the bytes of a MIDI file; path is what the chain's FileName
// records and the messages name. Afterwards the chain's Changed is false. Never reads outside
// bytes, never throws. A chain outside 1..98 is left alone (kCannotOpen, no message).
SmfReadResult ReadMidiBytes(ChainStore& store, int chain, std::string_view bytes,
                            const std::string& path);

// ReadMidiBytes on the contents of the file at path.
SmfReadResult LoadMidiFile(ChainStore& store, int chain, const std::string& path);

}  // namespace elq
