/*
 * The program's top-level help text, and the path for a mistaken command line that prints a
 * one-line complaint followed by that help.
 */
#include <ostream>

#include "app/commands.h"

namespace elq::app {

void PrintUsage(std::ostream& out) {
    // The text goes to whatever stream the caller passes; UsageError below sends it to the error
    // stream after its message.
    out << "Usage: elqworks               open the window\n"
           "       elqworks FILE...       open the window with programs and MIDI files loaded\n"
           "       elqworks COMMAND [ARGS...]\n"
           "\n"
           "Commands:\n"
           "  run PROGRAM [options]   compile and run an ELQ program (.elq or text)\n"
           "  dump FILE               print a MIDI file as it loads into a chain\n"
           "  undump IN OUT           write the MIDI file that a dump describes (IN - reads\n"
           "                          standard input)\n"
           "  convert IN OUT          convert a program between .elq and text form\n"
           "  play FILE [-o PORT]     play a MIDI file on an output port or the built-in\n"
           "                          synthesizer, or render it to a WAV file (--render)\n"
           "  ports                   list the MIDI input and output ports\n"
           "\n"
           "Options:\n"
           "  -h, --help              show this help\n"
           "  --version               show the version\n"
           "\n"
           "'elqworks COMMAND --help' describes the options of a command.\n";
}

// Prints the message with an "elqworks: " prefix, then the whole usage, and returns 1, a non-zero
// value a caller can pass on as its exit status.
int UsageError(const std::string& message, std::ostream& err) {
    err << "elqworks: " << message << "\n";
    PrintUsage(err);
    return 1;
}

}  // namespace elq::app
