// How the window asks the user: message boxes and file dialogs behind small interfaces, so
// that tests answer them from a script and the real ones stay one class each.
#pragma once

#include <string>

#include "base/prompts.h"
#include "session/file_dialogs.h"

class QWidget;

namespace elq::ui {

// Message boxes with the title "Elqworks" unless one is given.
class MessageBoxPrompts : public Prompts {
  public:
    explicit MessageBoxPrompts(QWidget* parent) : parent_(parent) {}
    void ShowMessage(const std::string& text, const std::string& title) override;
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    SaveAnswer AskSaveDiscardCancel(const std::string& text) override;

  private:
    QWidget* parent_;
};

class QtFileDialogs : public FileDialogs {
  public:
    explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;

  private:
    QWidget* parent_;
};

}  // namespace elq::ui
