// elqworks undump IN OUT: writes the MIDI file that a text in the form dump prints describes.
#include <iostream>
#include <iterator>

#include "app/chain_undump.h"
#include "app/commands.h"
#include "base/safe_file.h"
#include "chains/chain_store.h"
#include "chains/smf_writer.h"

namespace elq::app {

namespace {

// The same chain is filled by UndumpChain and read by WriteMidiFile.
constexpr int kUndumpChain = 1;
// When IN is "-", the text is read from std::cin instead of a file.
constexpr const char* kStandardInput = "-";

void PrintUndumpUsage(std::ostream& out) {
    out << "Usage: elqworks undump IN OUT\n"
           "\n"
           "Writes the MIDI file OUT that IN describes in the form 'elqworks dump' prints, so\n"
           "that a dump edited by a script becomes a file again:\n"
           "  elqworks dump song.mid | awk -F'\\t' -v OFS='\\t' '...' | elqworks undump - new.mid\n"
           "IN - reads standard input. Events are placed by their ticks; the event count and\n"
           "the partner lines are not followed, so lines may be added and removed, and notes\n"
           "pair again as in any loaded file. Blank lines and lines starting with # are passed\n"
           "over. OUT is replaced whole, or not at all; it gets .mid when its name has no dot.\n"
           "\n"
           "Exit status: 0 written, 1 usage or IN unreadable, 2 a malformed line (reported as\n"
           "IN:LINE: what is wrong), 4 OUT could not be written.\n";
}

// Reads the whole input into text. Reading std::cin to its end leaves eof set, so only bad() is
// treated as a failure.
Status ReadInput(const std::string& in, std::string& text) {
    if (in != kStandardInput) return ReadFileBytes(in, text);
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) return Status::Error("Standard input could not be read.");
    return Status::Ok();
}

}  // namespace

int CmdUndump(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        PrintUndumpUsage(out);
        return 0;
    }
    if (args.size() != 2) return UsageError("undump needs IN and OUT", err);
    std::string text;
    if (Status read = ReadInput(args[0], text); !read.ok()) {
        err << "elqworks undump: " << read.message() << "\n";
        return 1;
    }
    // This name begins UndumpChain's "SOURCE:LINE:" messages, so piped input is reported as
    // "(standard input):LINE: ...".
    const std::string source = args[0] == kStandardInput ? "(standard input)" : args[0];
    ChainStore store;
    // The message already carries its place, so it is printed without the "elqworks undump:"
    // prefix, and a malformed line exits with 2.
    if (Status parsed = UndumpChain(text, source, store, kUndumpChain); !parsed.ok()) {
        err << parsed.message() << "\n";
        return kExitCompileError;
    }
    const SmfWriteResult written =
        WriteMidiFile(store, kUndumpChain, args[1], [](const std::string&) { return true; });
    // A result of kNoPath (for example OUT given as "") is treated as a usage error with exit 1,
    // not as a write failure.
    if (written.Code() == SmfWriteStatus::kNoPath) return UsageError("undump needs OUT", err);
    if (!written.status.ok()) {
        err << "elqworks undump: " << written.status.message() << "\n";
        return kExitFileFailed;
    }
    return 0;
}

}  // namespace elq::app
