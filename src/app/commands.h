// The command-line commands of elqworks. Each takes the arguments after its name and the
// streams to print on, and returns the process exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace elq::app {

using Args = std::vector<std::string>;

// Exit statuses beside 0 (done) and 1 (a usage error, or a file that cannot be read).
constexpr int kExitCompileError = 2;  // the program, or the text undump reads, is malformed
constexpr int kExitRunTimeError = 3;
constexpr int kExitFileFailed = 4;  // a file to be written was not

int CmdDump(const Args& args, std::ostream& out, std::ostream& err);
// Reads IN ("-": standard input) from std::cin.
int CmdUndump(const Args& args, std::ostream& out, std::ostream& err);
int CmdRun(const Args& args, std::ostream& out, std::ostream& err);
int CmdConvert(const Args& args, std::ostream& out, std::ostream& err);
int CmdPorts(const Args& args, std::ostream& out, std::ostream& err);
int CmdPlay(const Args& args, std::ostream& out, std::ostream& err);
// The window: opens it with files (programs and MIDI files, as if dropped on it), or says in
// one line on err that there is no display and returns 1.
int RunWindow(int argc, char** argv, std::ostream& err, const Args& files);

// Prints "elqworks: <message>" and the usage on err; returns 1.
int UsageError(const std::string& message, std::ostream& err);
void PrintUsage(std::ostream& out);

}  // namespace elq::app
