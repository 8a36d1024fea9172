// Message boxes and questions of the core on a terminal: messages go to the error stream as
// "TITLE: text". Without an input stream questions are answered no without reading anything;
// with one, each question reads a line from it.
#pragma once

#include <iosfwd>

#include "base/prompts.h"

namespace elq::app {

class TerminalPrompts : public Prompts {
  public:
    explicit TerminalPrompts(std::ostream& err) : err_(err) {}
    TerminalPrompts(std::istream& in, std::ostream& err) : in_(&in), err_(err) {}
    void ShowMessage(const std::string& text, const std::string& title) override;
    // Without input both questions answer no: a command line run never overwrites or discards
    // on a guess. With input, "ok", "o", "yes" or "y" (any case) answer OK, "yes" or "y" answer
    // Yes; anything else, and the end of input, answer Cancel or No.
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

  private:
    // The next line of input, trimmed and in lower case; empty at the end of input.
    std::string ReadAnswer();

    std::istream* in_ = nullptr;
    std::ostream& err_;
};

}  // namespace elq::app
