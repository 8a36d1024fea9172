/*
 * Parses the arguments of `run` into RunOptions, using a table with one row per option: its short
 * and long names, whether it takes a value, and the function that applies it. ParseRunOptions
 * takes one bare argument as the program and refuses a second. A value comes either inline
 * ("--wait=5") or from the next argument. CheckWalkEntries is a separate, later pass that checks
 * each folder entry can be walked and names where any bad entry came from.
 */
#include "app/run_options.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "base/safe_file.h"
#include "chains/event_ceiling.h"
#include "lang/compiler/words.h"
#include "lang/documents/folder_list_file.h"

namespace elq::app {

namespace {

// Lookup compares an argument against both names of a row; the first row that matches wins.
struct OptionRow {
    const char* shortName;  // "" when there is none
    const char* longName;
    bool takesValue;
    // Applies the option; fails when its value does not fit.
    Status (*apply)(RunOptions& options, const std::string& value);
};

Status ApplyHelp(RunOptions& options, const std::string&) {
    options.help = true;
    return Status::Ok();
}

Status ApplyQuiet(RunOptions& options, const std::string&) {
    options.quiet = true;
    return Status::Ok();
}

Status ApplyFolder(RunOptions& options, const std::string& value) {
    options.folders.push_back(value);
    // folderSources runs parallel to folders, one source per entry, so a later error can say which
    // option gave a bad path.
    options.folderSources.push_back("-f");
    return Status::Ok();
}

// A folder list is text: a file with other control bytes (a MIDI file, a program file) is
// something else given by mistake.
bool IsText(const std::string& bytes) {
    // Any byte below 0x20 other than CR, LF or tab makes the bytes non-text. An empty file counts
    // as text.
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && c != '\r' && c != '\n' && c != '\t';
    });
}

Status ApplyFolderList(RunOptions& options, const std::string& value) {
    std::string bytes;
    // Both read failures and non-text carry the kBadFile code, which sets them apart from the
    // plain errors of the other options.
    if (Status error = ReadFileBytes(value, bytes); !error.ok())
        return CodedStatus(RunOptionsFault::kBadFile, error.message());
    if (!IsText(bytes))
        return CodedStatus(RunOptionsFault::kBadFile,
                           value + " is not a folder list: it is not text");
    const std::vector<std::string> folders = lang::ParseFolderList(bytes);
    for (size_t line = 0; line < folders.size(); ++line) {
        options.folders.push_back(folders[line]);
        options.folderSources.push_back("--folder-list " + value + " line " +
                                        std::to_string(line + 1));
    }
    return Status::Ok();
}

Status ApplyOverwrite(RunOptions& options, const std::string& value) {
    if (value == "ask") {
        options.overwrite = OverwriteMode::kAsk;
    } else if (value == "all") {
        options.overwrite = OverwriteMode::kAll;
    } else if (value == "none") {
        options.overwrite = OverwriteMode::kNone;
    } else {
        return Status::Error("--overwrite takes ask, all or none, not '" + value + "'");
    }
    // Marks that the mode was chosen by the user rather than left at its default. It is set only
    // after a valid value.
    options.overwriteGiven = true;
    return Status::Ok();
}

Status ApplyMidiIn(RunOptions& options, const std::string& value) {
    options.midi.inputs.push_back(value);
    return Status::Ok();
}

Status ApplyMidiOut(RunOptions& options, const std::string& value) {
    options.midi.outputs.push_back(value);
    return Status::Ok();
}

Status ApplyMidiApi(RunOptions& options, const std::string& value) {
    options.midi.api = value;
    return Status::Ok();
}

Status ApplyWait(RunOptions& options, const std::string& value) {
    // One to six digits, so at most 999999 seconds, and stoi cannot overflow. Signs, spaces and
    // empty text are refused.
    const bool digits = !value.empty() && value.size() <= 6 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) return Status::Error("--wait takes a number of seconds, not '" + value + "'");
    options.midi.waitSeconds = std::stoi(value);
    return Status::Ok();
}

Status ApplySoundFont(RunOptions& options, const std::string& value) {
    options.midi.soundFont = value;
    return Status::Ok();
}

Status ApplySet(RunOptions& options, const std::string& value) {
    const size_t equals = value.find('=');
    // The name must not be empty, but the value may be. Only the first "=" splits: "A=b=c" gives
    // name "A" and value "b=c".
    if (equals == std::string::npos || equals == 0) {
        return Status::Error("--set takes NAME=VALUE, not '" + value + "'");
    }
    options.presets.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    return Status::Ok();
}

Status ApplySeed(RunOptions& options, const std::string& value) {
    // One leading minus is allowed, and stoll then reads the original text with its sign. Ten
    // digits always fit a long long, so the range test below can keep the result within int32:
    // "-2147483648" passes, while "2147483648" fails.
    const std::string digits = value.starts_with('-') ? value.substr(1) : value;
    const bool whole = !digits.empty() && digits.size() <= 10 &&
                       digits.find_first_not_of("0123456789") == std::string::npos;
    // stoll is called only on checked digits, so it cannot throw here.
    const long long seed = whole ? std::stoll(value) : 0;
    if (!whole || seed < INT32_MIN || seed > INT32_MAX) {
        return Status::Error("--seed takes a whole number, not '" + value + "'");
    }
    options.seed = static_cast<int32_t>(seed);
    return Status::Ok();
}

Status ApplyMiddleC(RunOptions& options, const std::string& value) {
    const std::optional<MiddleC> middle = MiddleCFromText(value);
    if (!middle) return Status::Error("--middle-c takes C3, C4 or C5, not '" + value + "'");
    options.middleC = *middle;
    return Status::Ok();
}

Status ApplyMaxEvents(RunOptions& options, const std::string& value) {
    if (!ParseMaxEvents(value, options.maxEvents)) {
        return Status::Error("--max-events takes a number of events from 1 to " +
                             std::to_string(kMaxStoreEvents) + ", not '" + value + "'");
    }
    return Status::Ok();
}

// Rows with no short name hold "". That never matches, because an empty argument is taken as the
// program before any lookup.
constexpr OptionRow kOptions[] = {
    {"-h", "--help", false, ApplyHelp},
    {"-q", "--quiet", false, ApplyQuiet},
    {"-f", "--folder", true, ApplyFolder},
    {"", "--folder-list", true, ApplyFolderList},
    {"", "--overwrite", true, ApplyOverwrite},
    {"-i", "--midi-in", true, ApplyMidiIn},
    {"-o", "--midi-out", true, ApplyMidiOut},
    {"", "--midi-api", true, ApplyMidiApi},
    {"", "--soundfont", true, ApplySoundFont},
    {"", "--wait", true, ApplyWait},
    {"", "--set", true, ApplySet},
    {"", "--seed", true, ApplySeed},
    {"", "--max-events", true, ApplyMaxEvents},
    {"", "--middle-c", true, ApplyMiddleC},
};

// The row whose name arg is; for "--name=value" forms, value receives the part after "=".
const OptionRow* FindOption(const std::string& arg, std::string& inlineValue, bool& hasInline) {
    // Only arguments starting with "--" split at "=": "--wait=5" gives name "--wait" and value
    // "5", while "-f=x" stays whole and is reported as unknown.
    const size_t equals = arg.find('=');
    hasInline = arg.starts_with("--") && equals != std::string::npos;
    const std::string name = hasInline ? arg.substr(0, equals) : arg;
    if (hasInline) inlineValue = arg.substr(equals + 1);
    for (const OptionRow& row : kOptions) {
        if (name == row.shortName || name == row.longName) return &row;
    }
    return nullptr;
}

}  // namespace

Status ParseRunOptions(const Args& args, RunOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is taken as the program path, like any argument that does not start with "-".
        if (!arg.starts_with("-") || arg == "-") {
            if (!options.programPath.empty())
                return Status::Error("more than one program given: '" + arg + "'");
            options.programPath = arg;
            continue;
        }
        std::string value;
        bool hasInline = false;
        const OptionRow* row = FindOption(arg, value, hasInline);
        if (row == nullptr) return Status::Error("unknown option '" + arg + "'");
        // Without an inline value, the next argument is taken even if it starts with "-": "-f -q"
        // adds the folder "-q".
        if (row->takesValue && !hasInline) {
            if (i + 1 >= args.size())
                return Status::Error(std::string(row->longName) + " needs a value");
            value = args[++i];
        } else if (!row->takesValue && hasInline) {
            return Status::Error(std::string(row->longName) + " takes no value");
        }
        // Options apply in the order given. A repeated --seed or --wait keeps the last value,
        // while -f, -i, -o and --set accumulate. The first failure stops parsing.
        if (Status error = row->apply(options, value); !error.ok()) return error;
    }
    // --help alone is valid, so the help can be shown without naming a program.
    if (options.programPath.empty() && !options.help) return Status::Error("no program given");
    return Status::Ok();
}

namespace {

// Why a walk cannot go through path: it is missing, cannot be read, or is no folder and no file.
std::error_code WalkProblem(const std::string& path) {
    std::error_code error;
    // A missing path or a status that cannot be read returns its error here unchanged.
    const auto status = std::filesystem::status(path, error);
    // A regular file is a valid entry, such as a single MIDI file. Anything that is neither a file
    // nor a folder is reported as "not a directory".
    if (error || std::filesystem::is_regular_file(status)) return error;
    if (!std::filesystem::is_directory(status))
        return std::make_error_code(std::errc::not_a_directory);
    // Opening an iterator tests that the folder can be listed, for example that permission is
    // granted. It is dropped at once without reading entries.
    const std::filesystem::directory_iterator probe(path, error);
    return error;
}

}  // namespace

Status CheckWalkEntries(const RunOptions& options) {
    for (size_t i = 0; i < options.folders.size(); ++i) {
        // Entries are trimmed before checking, so a line of spaces counts as empty.
        const std::string path = lang::Trim(options.folders[i]);
        // A folder list's empty lines select nothing, in the window as here.
        if (path.empty()) continue;
        // When there are fewer sources than folders, the entry is reported as coming from -f.
        const std::string source =
            i < options.folderSources.size() ? options.folderSources[i] : std::string("-f");
        // Stops at the first bad entry and names its source and trimmed path with the system's
        // message.
        if (const std::error_code error = WalkProblem(path))
            return Status::Error(source + " " + path + ": " + error.message());
    }
    return Status::Ok();
}

void PrintRunUsage(std::ostream& out) {
    // A single literal printed as is; its exit status section describes codes returned by other
    // parts of the run command.
    out << "Usage: elqworks run PROGRAM [options]\n"
           "\n"
           "Compiles and runs an ELQ program (.elq file or text form) with the console on the\n"
           "terminal. Ctrl-C stops the program.\n"
           "\n"
           "Options:\n"
           "  -q, --quiet              leave out the ========== progress lines\n"
           "  -f, --folder PATH        add a folder or a MIDI file to what FOREACHFILE walks\n"
           "                           (repeatable)\n"
           "  --folder-list FILE.mfl   add the folders listed in FILE.mfl\n"
           "  --overwrite=ask|all|none answer SAVEFILE's overwrite question (default: ask on a\n"
           "                           terminal, otherwise none)\n"
           "  -i, --midi-in PORT       open MIDI input PORT: its number in 'elqworks ports' or a\n"
           "                           part of its name (repeatable)\n"
           "  -o, --midi-out PORT      open MIDI output PORT (repeatable); MidiOut starts at the\n"
           "                           first of them in the ports list; \"Elqworks Synth\" is\n"
           "                           the built-in synthesizer (see 'elqworks play --help')\n"
           "  --wait SECONDS           wait up to SECONDS for a port named by -i or -o that is\n"
           "                           not there yet; a chosen port that is unplugged while\n"
           "                           the program runs is opened again when it comes back\n"
           "  --soundfont FILE.sf2     the built-in synthesizer's SoundFont\n"
           "  --midi-api alsa|jack     the MIDI system (default: $ELQWORKS_MIDI_API, else alsa)\n"
           "  --set NAME=VALUE         give the declared variable NAME its value before Main;\n"
           "                           an INPUT of NAME then takes it without asking\n"
           "                           (repeatable)\n"
           "  --seed N                 make RANDOM repeatable, as RANDOMIZE N before Main\n"
           "  --middle-c C3|C4|C5      the name NOTENAME gives key 60 (default: C4)\n"
           "  --max-events N           let the chains hold at most N events together (default:\n"
           "                           as many as a quarter of the memory holds); a program\n"
           "                           that reaches it ends with \"Out of memory for events\"\n"
           "  -h, --help               show this help\n"
           "\n"
           "Exit status: 0 when the program ran (also after Ctrl-C), 3 after a run-time error,\n"
           "4 when the program ran but a file could not be loaded whole or a SAVEFILE could\n"
           "not write its file, 2 on a compile error, 1 when the program cannot be read, the\n"
           "options are wrong or a folder given with -f or --folder-list is not there.\n";
}

}  // namespace elq::app
