/*
 * Loads a MIDI file into chain 1 of a fresh ChainStore and prints it in the text form DumpChain
 * produces, for `elqworks dump`. Any message from the load goes to err, and the exit status
 * reflects both the load and the writing of the text.
 */
#include <ostream>

#include "app/chain_dump.h"
#include "app/commands.h"
#include "chains/chain_store.h"
#include "chains/smf_reader.h"

namespace elq::app {

namespace {

// The same chain number is passed to LoadMidiFile and DumpChain, so the two calls must agree on
// it.
constexpr int kDumpChain = 1;  // the chain a dumped file loads into

}  // namespace

int CmdDump(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        out << "Usage: elqworks dump FILE\n"
               "Prints a MIDI file as it loads into a chain: a line 'format F division D events "
               "N\nends E1 E2 ...' (the End of Track time of each track), then one line per "
               "event:\nticks, track, status, data1, data2, partner line, text, separated by "
               "tabs.\n'elqworks undump' writes such lines back into a MIDI file.\n";
        return 0;
    }
    if (args.size() != 1) return UsageError("dump needs exactly one FILE", err);
    ChainStore store;
    const SmfReadResult result = LoadMidiFile(store, kDumpChain, args[0]);
    // A load can carry a message and still succeed, so the message is printed before the loaded
    // flag is checked; it reaches err whether it is a warning or the reason for failure.
    if (!result.status.message().empty()) err << result.status.message() << "\n";
    if (!result.loaded) return 1;
    const std::string text = DumpChain(store, kDumpChain);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    // Returns 1 when out is left in a failed state by the write or the flush, so a failed write is
    // not reported as success.
    return out ? 0 : 1;
}

}  // namespace elq::app
