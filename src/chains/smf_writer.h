// Saves a chain as a Standard MIDI File of the chain's FileType, mapping chain
// events back to file events (the reader's mapping, backwards). No running status is used;
// every track ends with an End of Track event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/status.h"
#include "chains/chain_store.h"

namespace elq {

// The codes of a write's Status.
enum class SmfWriteStatus {
    kWritten = Status::kOkCode,  // the file was written
    kNoPath,                     // the path was empty or blank: nothing happened
    kDeclined,  // the file exists and overwriting it was refused: nothing was written
    kFailed,    // the file could not be written; an existing file is left as it was
};

struct SmfWriteResult {
    Status status;     // its code is the SmfWriteStatus; kFailed carries the reason
    std::string path;  // the path written to (blanks trimmed, ".mid" added)

    SmfWriteStatus Code() const { return CodeOf<SmfWriteStatus>(status); }
};

// The track numbers a format-1 save of the chain (1..98) writes chunks for, ascending: the
// tracks its file had and those its events carry, as many as a file can hold.
std::vector<int> ListTracks(const ChainStore& store, int chain);

// How far the track lists of the editors reach for the chain: at least 127, and as far as the
// tracks of its file and the track numbers of its events, up to 65535.
int TrackListLength(const ChainStore& store, int chain);

// The bytes of the chain (1..98) as a MIDI file. A tempo of 0 or less is set to 120 in the
// chain first; the chain's Cursor ends at its head.
std::string BuildMidiBytes(ChainStore& store, int chain);

// The path a save to path writes: blanks trimmed, ".mid" appended when the file name holds
// no ".". Empty when path is blank.
std::string MidiFilePath(const std::string& path);

// Writes the chain (1..98) to MidiFilePath(path). An existing file is replaced only when
// mayReplace, given that path, returns true; it is replaced whole or not at all. The file the
// chain holds only part of (its PartialSource) is never replaced: that fails before asking. On
// success the chain's FileName is the path; Changed is the caller's to reset.
SmfWriteResult WriteMidiFile(ChainStore& store, int chain, const std::string& path,
                             const std::function<bool(const std::string&)>& mayReplace);

}  // namespace elq
