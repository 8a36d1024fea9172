// Runs the built elqworks binary through the shell and collects what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lang/scratch_folder.h"

namespace elq::test {

struct BinaryResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline std::string ShellQuote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Runs argv (argv[0] the program) with input on standard input.
inline BinaryResult RunCommand(const std::vector<std::string>& argv, const std::string& input) {
    ScratchFolder io;
    ScratchFolder::Write(io / "in", input);
    std::string command;
    for (const std::string& arg : argv)
        command += ShellQuote(arg) + " ";
    command.append("<").append(ShellQuote(io / "in"));
    command.append(" >").append(ShellQuote(io / "out"));
    command.append(" 2>").append(ShellQuote(io / "err"));
    const int raw = std::system(command.c_str());
    BinaryResult result;
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    result.out = ScratchFolder::Read(io / "out");
    result.err = ScratchFolder::Read(io / "err");
    return result;
}

// elqworks with args.
inline BinaryResult RunElqworks(const std::vector<std::string>& args,
                                const std::string& input = "") {
    std::vector<std::string> argv = {ELQWORKS_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, input);
}

}  // namespace elq::test
