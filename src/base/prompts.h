// How the core asks its surroundings to show a message or put a question to the user.
// The window shows message boxes; the command line prints to standard error and reads the
// terminal; tests record what was asked and answer from a script.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"

namespace elq {

// The answers to a question before changed work is dropped.
enum class SaveAnswer { kSave, kDiscard, kCancel };

class Prompts {
  public:
    virtual ~Prompts() = default;
    // A message box with an OK button. title is empty for the program's default title.
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // A question with Save, Discard and Cancel before changed work is dropped. Where only two
    // answers can be given, Yes saves and No discards.
    virtual SaveAnswer AskSaveDiscardCancel(const std::string& text) {
        return AskYesNo(text) ? SaveAnswer::kSave : SaveAnswer::kDiscard;
    }
};

// Shows each failure's message in turn, each in a box of its own under title.
inline void ShowFailures(Prompts& prompts, const std::vector<Status>& failures,
                         const std::string& title) {
    for (const Status& failure : failures)
        prompts.ShowMessage(failure.message(), title);
}

// Shows nothing and answers every question with Cancel or No: for benchmarks, fuzzing and
// tests that do not look at prompts.
class QuietPrompts : public Prompts {
  public:
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }
};

}  // namespace elq
