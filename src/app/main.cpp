/*
 * Sends the command line where it belongs. No arguments opens the window, and help or version
 * print and return 0. A known command name runs with the arguments after it. Arguments that look
 * like files open the window with them, and anything else is a usage error. The signal handlers
 * that remove unfinished temporaries are installed before any command runs.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/interrupt_watch.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const elq::app::Args&, std::ostream&, std::ostream&);
};

constexpr Command kCommands[] = {
    {"run", elq::app::CmdRun},         {"dump", elq::app::CmdDump}, {"undump", elq::app::CmdUndump},
    {"convert", elq::app::CmdConvert}, {"play", elq::app::CmdPlay}, {"ports", elq::app::CmdPorts},
};

// Arguments that are no command but name files (a desktop opening a MIDI file or a program):
// the window opens with them. One that does not exist is told here, before any window.
bool NamesFiles(const std::vector<std::string>& args) {
    // An argument starting with "-" is never taken as a file. Any other argument counts as a file
    // if it exists or contains a dot or slash. So a missing "song.mid" still reaches
    // OpenFilesInWindow and gets "no such file" rather than "unknown command".
    if (args[0].starts_with("-")) return false;
    std::error_code error;
    return std::filesystem::exists(args[0], error) ||
           args[0].find_first_of("./") != std::string::npos;
}

int OpenFilesInWindow(int argc, char** argv, const std::vector<std::string>& files) {
    // Every argument must be a regular file, not only the first. The first one that fails ends the
    // start with status 1, before the window opens.
    for (const std::string& file : files) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            std::cerr << "elqworks: " << file << ": no such file\n";
            return 1;
        }
    }
    return elq::app::RunWindow(argc, argv, std::cerr, files);
}

}  // namespace

int main(int argc, char** argv) {
    elq::app::RemoveTemporariesOnEndingSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return elq::app::RunWindow(argc, argv, std::cerr, {});
    if (args[0] == "-h" || args[0] == "--help") {
        elq::app::PrintUsage(std::cout);
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "elqworks " << ELQ_VERSION << "\n";
        return 0;
    }
    for (const Command& command : kCommands) {
        if (args[0] == command.name) {
            // The command receives the arguments without its own name, with standard output and
            // standard error as its streams.
            return command.run({args.begin() + 1, args.end()}, std::cout, std::cerr);
        }
    }
    if (NamesFiles(args)) return OpenFilesInWindow(argc, argv, args);
    const std::string what = args[0].starts_with("-") ? "unknown option" : "unknown command";
    return elq::app::UsageError(what + " '" + args[0] + "'", std::cerr);
}
