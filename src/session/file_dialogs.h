// How the session asks for a file name: the window answers with Qt's file dialogs, tests from a
// script.
#pragma once

#include <optional>
#include <string>

namespace elq {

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
    // Never asks about replacing a file: the caller asks where it must.
    virtual std::optional<std::string> SaveFileName(const FileDialogRequest& request) = 0;
};

// The filters of the file dialogs; the second entry is the one selected.
inline constexpr const char* kAllFilesFilter = "All Files (*)";
inline constexpr const char* kElqFilesFilter = "Elq Files (*.elq)";
inline constexpr const char* kMidiFilesFilter = "MIDI files (*.mid *.kar)";
inline constexpr const char* kTextFilesFilter = "Text files (*.txt)";
inline constexpr const char* kFolderListFilter = "mfl Files (*.mfl)";

// path with ext appended when its file name (not its folder) holds no ".".
std::string WithDefaultExtension(const std::string& path, const std::string& ext);

}  // namespace elq
