// elqworks convert IN OUT: converts a program between the binary file and the text form.
#include <ostream>

#include "app/commands.h"
#include "lang/documents/program_load.h"

namespace elq::app {

namespace {

// Printed on out for -h or --help and on err after a wrong argument count, so the help text goes
// to whichever stream fits the case.
void PrintConvertUsage(std::ostream& out) {
    out << "Usage: elqworks convert IN OUT\n"
           "\n"
           "Converts an ELQ program between its binary file and its text form. The kind of IN\n"
           "is told by its content; OUT is written as a binary program file when its name ends\n"
           "in .elq, otherwise as text.\n";
}

}  // namespace

int CmdConvert(const Args& args, std::ostream& out, std::ostream& err) {
    // Help is shown only when it is the sole argument; "convert -h x" has two arguments and is
    // taken as IN and OUT.
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        PrintConvertUsage(out);
        return 0;
    }
    if (args.size() != 2) {
        err << "elqworks convert: expected IN and OUT\n";
        PrintConvertUsage(err);
        return 1;
    }
    lang::ProgramDocument document;
    if (Status error = lang::LoadProgram(args[0], document); !error.ok()) {
        err << "elqworks convert: " << error.message() << "\n";
        return 1;
    }
    // Reached only after LoadProgram succeeded, so a failing IN returns 1 before SaveProgram is
    // called on OUT.
    if (Status error = lang::SaveProgram(args[1], document); !error.ok()) {
        err << "elqworks convert: " << error.message() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace elq::app
