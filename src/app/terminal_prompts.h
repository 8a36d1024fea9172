// Message boxes and questions of the core on a terminal: messages go to the error stream as
// "TITLE: text"; questions are answered by default without reading anything.
#pragma once

#include <iosfwd>

#include "chains/prompts.h"

namespace elq::app {

class TerminalPrompts : public Prompts {
  public:
    explicit TerminalPrompts(std::ostream& err) : err_(err) {}
    void ShowMessage(const std::string& text, const std::string& title) override;
    // Both questions answer no: a command line run never overwrites or discards on a guess.
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

  private:
    std::ostream& err_;
};

}  // namespace elq::app
