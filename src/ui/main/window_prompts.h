// How the window asks the user: message boxes and file dialogs behind small interfaces, so
// that tests answer them from a script and the real ones stay one class each.
#pragma once

#include <optional>
#include <string>

#include "base/prompts.h"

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

// A file dialog's question: the folder it opens in, the proposed name, the filters in Qt's
// form ("Elq Files (*.elq);;...") and which of them is selected.
struct FileDialogRequest {
    std::string caption;
    std::string folder;
    std::string proposedName;
    std::string filters;
    std::string selectedFilter;
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFileName(const FileDialogRequest& request) = 0;
};

class QtFileDialogs : public FileDialogs {
  public:
    explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;

  private:
    QWidget* parent_;
};

// The filters of the program and MIDI file dialogs; the second entry is the one selected.
inline constexpr const char* kAllFilesFilter = "All Files (*)";
inline constexpr const char* kElqFilesFilter = "Elq Files (*.elq)";
inline constexpr const char* kMidiFilesFilter = "MIDI files (*.mid *.kar)";
inline constexpr const char* kTextFilesFilter = "Text files (*.txt)";

// path with ext appended when its file name (not its folder) holds no ".".
std::string WithDefaultExtension(const std::string& path, const std::string& ext);

}  // namespace elq::ui
