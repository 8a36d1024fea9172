// Session: the program document commands of the File menu, the question before changes are
// lost, the recent programs and the folder list files.
#include "base/safe_file.h"
#include "lang/documents/folder_list_file.h"
#include "lang/documents/program_file.h"
#include "lang/documents/program_text.h"
#include "lang/runtime/file_walk.h"
#include "session/paths.h"
#include "session/session.h"

namespace elq {

namespace {

constexpr const char* kChangedQuestion = "Program has been changed, save it?";

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A dialog's answer, or nothing when it was cancelled or left empty.
std::optional<std::string> Chosen(const std::optional<std::string>& answer) {
    if (!answer || answer->empty()) return std::nullopt;
    return answer;
}

}  // namespace

std::string Session::ProgramDialogFolder() const {
    if (!recent_.Paths().empty()) return lang::SplitPath(recent_.Paths().front()).folderName;
    return Trimmed(program_folder_);
}

FileDialogRequest Session::ProgramDialog(const char* caption, const std::string& proposed) const {
    return {caption, ProgramDialogFolder(), proposed,
            std::string(kAllFilesFilter) + ";;" + kElqFilesFilter, kElqFilesFilter};
}

// A program was opened or saved at path: it heads the recent programs, and the program dialogs
// open in its folder from now on.
void Session::ProgramUsed(const std::string& path) {
    recent_.Add(AbsolutePath(path));
    KeepRecent(recent_);
}

void Session::KeepRecent(const RecentFiles& recent) {
    if (!config_folder_.empty()) static_cast<void>(recent.Write(config_folder_));
    view_->ShowRecentPrograms();
}

void Session::NewProgram() {
    if (!SettleProgram()) return;
    document_.NewProgram();
    view_->ShowDocument();
    KeepRecoveryCopy();
}

bool Session::SettleProgram() {
    if (!document_.Changed()) return true;
    TakeEditorText();
    return AskSaveChanged();
}

bool Session::AskThenSave(const std::string& question, const std::function<bool()>& save) {
    switch (prompts_->AskSaveDiscardCancel(question)) {
        case SaveAnswer::kDiscard:
            return true;
        case SaveAnswer::kCancel:
            return false;
        case SaveAnswer::kSave:
            return save();
    }
    return false;
}

bool Session::AskSaveChanged() {
    return AskThenSave(kChangedQuestion, [this] {
        const auto chosen =
            Chosen(dialogs_->SaveFileName(ProgramDialog("Save program", document_.Path())));
        if (!chosen) return false;
        return WriteDocument(WithDefaultExtension(*chosen, ".elq"),
                             DocumentState::TitleForm::kFileName);
    });
}

bool Session::WriteDocument(const std::string& path, DocumentState::TitleForm form) {
    TakeEditorText();
    if (const Status failed = lang::WriteProgramFile(path, document_.Document()); !failed.ok()) {
        prompts_->ShowMessage(failed.message(), "");
        return false;
    }
    document_.Saved(path, form);
    view_->ShowTitle();
    ProgramUsed(path);
    KeepRecoveryCopy();
    return true;
}

void Session::OpenProgram() {
    if (!SettleProgram()) return;
    const auto chosen = Chosen(dialogs_->OpenFileName(ProgramDialog("Open program", "")));
    if (!chosen) return;
    if (!PathExists(*chosen)) {
        prompts_->ShowMessage(*chosen + " not found", "");
        return;
    }
    OpenProgramFile(AbsolutePath(*chosen));
}

bool Session::OpenProgramFile(const std::string& path) {
    lang::ProgramDocument read;
    if (const Status failed = lang::ReadProgramFile(path, read); !failed.ok()) {
        prompts_->ShowMessage(failed.message(), "");
        return false;
    }
    TakeOpened(read, path);
    return true;
}

void Session::TakeOpened(const lang::ProgramDocument& read, const std::string& path) {
    document_.Load(read, path);
    view_->ShowDocument();
    ProgramUsed(path);
    KeepRecoveryCopy();
}

void Session::OpenRecent(const std::string& path) {
    if (!PathExists(path)) {
        prompts_->ShowMessage(path + " not found", "");
        recent_.Remove(path);
        KeepRecent(recent_);
        return;
    }
    if (!SettleProgram()) return;
    OpenProgramFile(path);
}

void Session::SaveProgram() {
    if (Trimmed(document_.Path()).empty()) {
        SaveProgramAs();
        return;
    }
    WriteDocument(document_.Path(), DocumentState::TitleForm::kFileName);
}

void Session::SaveProgramAs() {
    const auto chosen = Chosen(dialogs_->SaveFileName(ProgramDialog("Save program as", "")));
    if (!chosen) return;
    WriteDocument(WithDefaultExtension(*chosen, ".elq"), DocumentState::TitleForm::kFileTitle);
}

// An imported program has no program file yet: saving it asks for one.
void Session::TakeImported(const lang::ProgramDocument& imported) {
    document_.Load(imported, "");
    document_.ForgetSaved();
    view_->ShowDocument();
    NoteChange();
}

void Session::ImportText() {
    if (!SettleProgram()) return;
    FileDialogRequest request = ProgramDialog("Import text", "");
    request.filters = std::string(kTextFilesFilter) + ";;" + kAllFilesFilter;
    request.selectedFilter = kTextFilesFilter;
    const auto chosen = Chosen(dialogs_->OpenFileName(request));
    if (!chosen) return;
    std::string bytes;
    if (const Status read = ReadFileBytes(*chosen, bytes); !read.ok()) {
        prompts_->ShowMessage(read.message(), "");
        return;
    }
    lang::ProgramDocument imported = lang::NewProgramDocument();
    if (const Status failed = lang::ProgramFromText(bytes, imported); !failed.ok()) {
        prompts_->ShowMessage(failed.message(), "");
        return;
    }
    TakeImported(imported);
}

void Session::ExportText() {
    FileDialogRequest request = ProgramDialog("Export as text", "");
    request.filters = std::string(kTextFilesFilter) + ";;" + kAllFilesFilter;
    request.selectedFilter = kTextFilesFilter;
    const auto chosen = Chosen(dialogs_->SaveFileName(request));
    if (!chosen) return;
    TakeEditorText();
    std::string text;
    if (const Status failed = lang::ProgramToText(document_.Document(), text); !failed.ok()) {
        prompts_->ShowMessage(failed.message(), "");
        return;
    }
    const Status written = WriteFileSafely(WithDefaultExtension(*chosen, ".txt"), text);
    if (!written.ok()) prompts_->ShowMessage(written.message(), "");
}

FileDialogRequest Session::FolderListDialog(const char* caption) const {
    return {caption, Trimmed(program_folder_), "",
            std::string(kAllFilesFilter) + ";;" + kFolderListFilter, kFolderListFilter};
}

void Session::OpenFolderList() {
    const auto chosen = dialogs_->OpenFileName(FolderListDialog("Open"));
    if (!chosen || Trimmed(*chosen).empty()) return;
    OpenFolderListFile(*chosen);
}

void Session::SaveFolderListAs() {
    // An existing list is replaced without asking.
    const auto chosen = dialogs_->SaveFileName(FolderListDialog("Save As"));
    if (!chosen || Trimmed(*chosen).empty()) return;
    SaveFolderListFile(WithDefaultExtension(Trimmed(*chosen), ".mfl"));
}

bool Session::OpenFolderListFile(const std::string& fileName) {
    const std::string path = AbsolutePath(Trimmed(fileName));
    if (!PathExists(path)) {
        prompts_->ShowMessage(fileName + " not found", "");
        return false;
    }
    std::vector<std::string> folders;
    if (const Status failed = lang::ReadFolderListFile(path, folders); !failed.ok()) {
        prompts_->ShowMessage(failed.message(), "");
        return false;
    }
    folders_.Replace(folders);
    view_->ShowFolders();
    return true;
}

bool Session::SaveFolderListFile(const std::string& fileName) {
    const std::string path = AbsolutePath(fileName);
    if (const Status failed = lang::WriteFolderListFile(path, folders_.Entries()); !failed.ok()) {
        prompts_->ShowMessage(failed.message(), "");
        return false;
    }
    return true;
}

}  // namespace elq
