// Prompts that remember every message shown.
#pragma once

#include <string>
#include <vector>

#include "base/prompts.h"

namespace elq::test {

// Keeps every ShowMessage call in order and answers each question with false, so a test can
// compare the exact errors that were shown without any dialog appearing.
class RecordingPrompts : public Prompts {
  public:
    struct Shown {
        std::string text;
        std::string title;
        // The defaulted comparison lets a test compare whole text and title pairs in one
        // EXPECT_EQ.
        bool operator==(const Shown&) const = default;
    };

    void ShowMessage(const std::string& text, const std::string& title) override {
        shown.push_back({text, title});
    }
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }

    std::vector<Shown> shown;
};

}  // namespace elq::test
