// Copies what the language's console appends onto a stream as it comes, for `elqworks run`:
// CR LF becomes LF, and in quiet mode the "==========" progress lines (compiling, running,
// stopped, finished) are left out. A line is held back only while it could still turn out to
// be a progress line, so an INPUT prompt shows at once.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace elq::app {

class ConsoleEcho {
  public:
    ConsoleEcho(std::ostream& out, bool quiet) : out_(out), quiet_(quiet) {}

    void Write(std::string_view appended);
    // Writes whatever is still held back (a CR, the start of a line).
    void Finish();

    // The current line was ended where this echo does not see it (a reply typed on the
    // terminal): the next text starts a new line.
    void LineEndedOutside();

    // True when the last text written did not end its line.
    bool InsideLine() const { return line_started_ || !held_.empty(); }

  private:
    void Put(char c);
    void EndLine();

    std::ostream& out_;
    bool quiet_;
    bool pending_cr_ = false;    // a CR that may be the first half of CR LF
    bool line_started_ = false;  // part of the current line has been written
    std::string held_;           // start of the current line, held while it may be progress
};

// True for the console lines the compiler and interpreter write about their own progress.
bool IsProgressLine(std::string_view line);

}  // namespace elq::app
