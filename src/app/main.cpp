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

}  // namespace

int main(int argc, char** argv) {
    elq::app::RemoveTemporariesOnEndingSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return elq::app::RunWindow(argc, argv, std::cerr);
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
            return command.run({args.begin() + 1, args.end()}, std::cout, std::cerr);
        }
    }
    const std::string what = args[0].starts_with("-") ? "unknown option" : "unknown command";
    return elq::app::UsageError(what + " '" + args[0] + "'", std::cerr);
}
