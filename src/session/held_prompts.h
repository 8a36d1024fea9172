// Prompts that pass everything on to the window's, except that the messages of a stretch of
// work can be held back and told another way (the ports that failed at start-up go to the
// console and the status bar, not into a message box before the window is there).
#pragma once

#include <string>
#include <vector>

#include "base/prompts.h"

namespace elq {

class HeldPrompts : public Prompts {
  public:
    explicit HeldPrompts(Prompts& target) : target_(target) {}

    // From now on messages are kept, not shown, until Release.
    void Hold() { holding_ = true; }
    // The messages kept since Hold; they are shown again from now on.
    std::vector<std::string> Release();

    void ShowMessage(const std::string& text, const std::string& title) override;
    bool AskOkCancel(const std::string& text) override { return target_.AskOkCancel(text); }
    bool AskYesNo(const std::string& text) override { return target_.AskYesNo(text); }
    SaveAnswer AskSaveDiscardCancel(const std::string& text) override {
        return target_.AskSaveDiscardCancel(text);
    }

  private:
    Prompts& target_;
    bool holding_ = false;
    std::vector<std::string> held_;
};

}  // namespace elq
