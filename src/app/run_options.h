// The options of `elqworks run`. Each option is one row of a table in run_options.cpp, so that
// a new option is a field here and a row there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/midi_setup.h"
#include "chains/note_names.h"

namespace elq::app {

// How SAVEFILE's question before overwriting a file is answered.
enum class OverwriteMode { kAsk, kAll, kNone };

struct RunOptions {
    std::string programPath;
    bool help = false;
    bool quiet = false;                // leave out the "==========" progress lines
    std::vector<std::string> folders;  // the selected folders, in order
    // Where each of folders was given: "-f" or "--folder-list FILE line N".
    std::vector<std::string> folderSources;
    bool overwriteGiven = false;
    OverwriteMode overwrite = OverwriteMode::kAsk;
    MidiOptions midi;                                          // -i, -o, --midi-api, --soundfont
    std::vector<std::pair<std::string, std::string>> presets;  // --set NAME=VALUE, in order
    std::optional<int32_t> seed;                               // --seed N
    int64_t maxEvents = 0;              // --max-events; 0 keeps the store's default ceiling
    MiddleC middleC = kDefaultMiddleC;  // --middle-c C3|C4|C5: NOTENAME's octaves
};

// Why the arguments were refused: an option written wrongly (the usage helps) or a file an
// option names that cannot serve (its message says all).
enum class RunOptionsFault { kNone = Status::kOkCode, kWrongOption = Status::kErrorCode, kBadFile };

// Fills options from the arguments after "run"; fails on the first faulty argument, coded with
// RunOptionsFault. --help needs no program.
Status ParseRunOptions(const Args& args, RunOptions& options);

// Fails, naming the entry, where it came from and why, when an entry of folders (other than an
// empty line of a folder list) is neither a folder that can be read nor a file.
Status CheckWalkEntries(const RunOptions& options);

void PrintRunUsage(std::ostream& out);

}  // namespace elq::app
