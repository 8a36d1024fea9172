// Lines from standard input for INPUT and the overwrite question of `elqworks run`. A wait for
// a line ends early when Ctrl-C arrives, which blocks nothing since the signal is only watched.
#pragma once

#include <string>

#include "app/interrupt_watch.h"

namespace elq::app {

class StdinLines {
  public:
    StdinLines(int fd, InterruptWatch& interrupts) : fd_(fd), interrupts_(interrupts) {}

    enum class Outcome { kLine, kEnd, kInterrupted };

    // The next line without its line end (LF or CR LF). kEnd at the end of input (a last
    // line without line end still comes as a line first).
    Outcome ReadLine(std::string& line);

  private:
    // Waits for more bytes; false at the end of input (at_end_ set) or on an interrupt.
    bool Fill();

    int fd_;
    InterruptWatch& interrupts_;
    std::string buffer_;
    bool at_end_ = false;
};

}  // namespace elq::app
