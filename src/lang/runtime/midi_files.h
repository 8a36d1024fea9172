// MIDI files where the user sees what happens: loading a chain shows the reader's messages, and
// saving one asks before a file is replaced. The language (the file walk, LOADFILE, SAVEFILE)
// and the window's Load and Save commands use them.
#pragma once

#include <string>

#include "chains/smf_writer.h"

namespace elq {
class Prompts;
}  // namespace elq

namespace elq::lang {

struct RunContext;

// LoadMidiFile, showing the result's message through prompts when it has one to show.
// Returns true when the chain holds the file's events.
bool ReadMidiFile(ChainStore& store, int chain, const std::string& path, Prompts& prompts);

// Who asked a program's load: a walk passes over the files of its folders that are not MIDI
// files without a word; LOADFILE names its file.
enum class LoadAsker { kWalk, kLoadFile };

// Loads the file into the chain, which becomes the CurrentChain. A load that fails or reads
// the file only partly says why in the console, with the file's name, and marks the run's
// LoadFailed; PartialLoad tells the program whether the chain holds only part of the file.
// True when the chain holds the file's events.
bool LoadMidiFileIntoChain(RunContext& ctx, int chain, const std::string& path, LoadAsker asker);

enum class OverwriteAnswer { kNone, kOverwrite, kSkip };

// The answer to "overwrite? (same answer for all files)", which a program run asks at most
// once. The language keeps one per run and resets it to kNone when a run starts; callers
// outside a program run pass nullptr, and every overwrite is then asked about on its own.
struct OverwriteMemory {
    OverwriteAnswer answer = OverwriteAnswer::kNone;
};

// WriteMidiFile, asking through prompts before an existing file is replaced (once per run
// when memory is given).
SmfWriteResult SaveMidiFile(ChainStore& store, int chain, const std::string& path, Prompts& prompts,
                            OverwriteMemory* memory);

}  // namespace elq::lang
