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

// elqworks with args, standard input from input; setup is shell text put before the command
// (for example "cd DIR &&").
inline BinaryResult RunElqworks(const std::vector<std::string>& args, const std::string& input = "",
                                const std::string& setup = "") {
    ScratchFolder io;
    ScratchFolder::Write(io / "in", input);
    std::string command = setup + " " + ShellQuote(ELQWORKS_BINARY);
    for (const std::string& arg : args)
        command += " " + ShellQuote(arg);
    command += " <" + ShellQuote(io / "in") + " >" + ShellQuote(io / "out") + " 2>" +
               ShellQuote(io / "err");
    const int raw = std::system(command.c_str());
    BinaryResult result;
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    result.out = ScratchFolder::Read(io / "out");
    result.err = ScratchFolder::Read(io / "err");
    return result;
}

}  // namespace elq::test
