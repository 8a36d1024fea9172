/*
 * Puts the core's messages and questions on the error stream. Each question with an input stream
 * reads one line through ReadAnswer, which trims it and lower-cases it, and then compares it with
 * the words that count as yes.
 */
#include "app/terminal_prompts.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>

namespace elq::app {

void TerminalPrompts::ShowMessage(const std::string& text, const std::string& title) {
    // An empty title is shown as "Elqworks".
    err_ << (title.empty() ? "Elqworks" : title) << ": " << text << "\n";
}

bool TerminalPrompts::AskOkCancel(const std::string& text) {
    if (in_ == nullptr) {
        err_ << text << " (Cancel)\n";
        return false;
    }
    err_ << text << " [OK/Cancel] " << std::flush;
    const std::string answer = ReadAnswer();
    return answer == "ok" || answer == "o" || answer == "yes" || answer == "y";
}

bool TerminalPrompts::AskYesNo(const std::string& text) {
    if (in_ == nullptr) {
        err_ << text << " (No)\n";
        return false;
    }
    err_ << text << " [Yes/No] " << std::flush;
    const std::string answer = ReadAnswer();
    return answer == "yes" || answer == "y";
}

std::string TerminalPrompts::ReadAnswer() {
    std::string line;
    // A failed read, at the end of input or on a stream error, ends the prompt line and gives an
    // empty answer, which every question takes as no.
    if (!std::getline(*in_, line)) {
        err_ << "\n";
        return {};
    }
    // Blanks, tabs and a CR are trimmed from both ends, so "  Yes\r" becomes "yes"; a line made
    // only of them gives an empty answer.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return line;
}

}  // namespace elq::app
