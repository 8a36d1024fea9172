#include "app/terminal_prompts.h"

#include <ostream>

namespace elq::app {

void TerminalPrompts::ShowMessage(const std::string& text, const std::string& title) {
    err_ << (title.empty() ? "Elqworks" : title) << ": " << text << "\n";
}

bool TerminalPrompts::AskOkCancel(const std::string& text) {
    err_ << text << " (Cancel)\n";
    return false;
}

bool TerminalPrompts::AskYesNo(const std::string& text) {
    err_ << text << " (No)\n";
    return false;
}

}  // namespace elq::app
