// Prompts that record what was shown and asked, and answer questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/prompts.h"

namespace elq::test {

class ScriptedPrompts : public Prompts {
  public:
    void ShowMessage(const std::string& text, const std::string& /*title*/) override {
        messages.push_back(text);
    }
    bool AskOkCancel(const std::string& text) override { return Answer(text); }
    bool AskYesNo(const std::string& text) override { return Answer(text); }
    // Takes saveAnswers first; once they run out, a true answer saves and a false one discards.
    SaveAnswer AskSaveDiscardCancel(const std::string& text) override {
        if (saveAnswers.empty()) return Answer(text) ? SaveAnswer::kSave : SaveAnswer::kDiscard;
        questions.push_back(text);
        const SaveAnswer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;  // taken in order; defaultAnswer once they run out
    bool defaultAnswer = false;
    std::deque<SaveAnswer> saveAnswers;

  private:
    bool Answer(const std::string& text) {
        questions.push_back(text);
        if (answers.empty()) return defaultAnswer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace elq::test
