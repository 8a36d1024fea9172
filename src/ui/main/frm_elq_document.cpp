// frmElq: the program document: sections in the Editor, the File menu's program commands,
// the question before changes are lost, and the title.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "base/safe_file.h"
#include "lang/program_file.h"
#include "lang/program_text.h"
#include "ui/main/code_editor.h"
#include "ui/main/control_panel.h"
#include "ui/main/frm_elq.h"
#include "ui/main/qt_text.h"

namespace elq::ui {

namespace {

constexpr const char* kChangedQuestion = "Program has been changed, save it?";

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string frmElq::EditorText() const {
    return ToUtf8(editor_->toPlainText());
}

void frmElq::SelectSection(int section) {
    // Switching sections never marks the program changed.
    const bool changed = document_.Changed();
    document_.SwitchSection(section, EditorText(), editor_->textCursor().position());
    ShowDocumentView();
    document_.SetChanged(changed);
    if (editor_->isVisible() && editor_->isEnabled()) editor_->setFocus();
}

// Shows the shown section's text and caret in the Editor without marking the document changed.
void frmElq::ShowDocumentView() {
    const DocumentState::EditorView view = document_.ShownView();
    settingEditor_ = true;
    editor_->setPlainText(ToQString(view.text));
    settingEditor_ = false;
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(std::min(view.caret, editor_->document()->characterCount() - 1));
    editor_->setTextCursor(cursor);
    section_->setCurrentIndex(document_.Shown());
}

void frmElq::ShowControlSettings() {
    controls_->SetSettings(document_.Document().ControlSettings);
}

// "[*]" is where the desktop shows the unsaved marker.
void frmElq::UpdateTitle() {
    setWindowTitle(ToQString(document_.Title()) + QStringLiteral("[*]"));
    setWindowModified(document_.Changed());
}

FileDialogRequest frmElq::ProgramDialog(const char* caption, const std::string& proposed) const {
    return {caption, Trimmed(programFolder_), proposed,
            std::string(kAllFilesFilter) + ";;" + kElqFilesFilter, kElqFilesFilter};
}

void frmElq::NewProgramCommand() {
    if (!SettleProgram()) return;
    document_.NewProgram();
    ShowDocumentView();
    ShowControlSettings();
    UpdateTitle();
    KeepRecoveryCopy();
}

bool frmElq::SettleProgram() {
    if (!document_.Changed()) return true;
    document_.StoreEditor(EditorText());
    return AskSaveChanged();
}

bool frmElq::AskThenSave(const std::string& question, const std::function<bool()>& save) {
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

bool frmElq::AskSaveChanged() {
    return AskThenSave(kChangedQuestion, [this] {
        const auto chosen = dialogs_->SaveFileName(ProgramDialog("Save program", document_.Path()));
        if (!chosen || chosen->empty()) return false;
        return WriteDocument(WithDefaultExtension(*chosen, ".elq"),
                             DocumentState::TitleForm::kFileName);
    });
}

bool frmElq::WriteDocument(const std::string& path, DocumentState::TitleForm form) {
    document_.StoreEditor(EditorText());
    if (std::string error = lang::WriteProgramFile(path, document_.Document()); !error.empty()) {
        prompts_->ShowMessage(error, "");
        return false;
    }
    document_.Saved(path, form);
    UpdateTitle();
    KeepRecoveryCopy();
    return true;
}

void frmElq::OpenProgramCommand() {
    if (!SettleProgram()) return;
    const auto chosen = dialogs_->OpenFileName(ProgramDialog("Open program", ""));
    if (!chosen || chosen->empty()) return;
    if (!QFileInfo::exists(ToQString(*chosen))) {
        prompts_->ShowMessage(*chosen + " not found", "");
        return;
    }
    OpenProgramFile(ToUtf8(QFileInfo(ToQString(*chosen)).absoluteFilePath()));
}

bool frmElq::OpenProgramFile(const std::string& path) {
    lang::ProgramDocument read;
    if (std::string error = lang::ReadProgramFile(path, read); !error.empty()) {
        prompts_->ShowMessage(error, "");
        return false;
    }
    document_.Load(read, path);
    ShowDocumentView();
    ShowControlSettings();
    UpdateTitle();
    KeepRecoveryCopy();
    return true;
}

void frmElq::SaveProgramCommand() {
    if (Trimmed(document_.Path()).empty()) {
        SaveProgramAsCommand();
        return;
    }
    WriteDocument(document_.Path(), DocumentState::TitleForm::kFileName);
}

void frmElq::SaveProgramAsCommand() {
    const auto chosen = dialogs_->SaveFileName(ProgramDialog("Save program as", ""));
    if (!chosen || chosen->empty()) return;
    WriteDocument(WithDefaultExtension(*chosen, ".elq"), DocumentState::TitleForm::kFileTitle);
}

void frmElq::ImportTextCommand() {
    if (!SettleProgram()) return;
    FileDialogRequest request = ProgramDialog("Import text", "");
    request.filters = std::string(kTextFilesFilter) + ";;" + kAllFilesFilter;
    request.selectedFilter = kTextFilesFilter;
    const auto chosen = dialogs_->OpenFileName(request);
    if (!chosen || chosen->empty()) return;
    std::string bytes;
    if (FileResult read = ReadFileBytes(*chosen, bytes); !read.ok) {
        prompts_->ShowMessage(read.message, "");
        return;
    }
    lang::ProgramDocument imported = lang::NewProgramDocument();
    if (std::string error = lang::ProgramFromText(bytes, imported); !error.empty()) {
        prompts_->ShowMessage(error, "");
        return;
    }
    // The imported program has no program file yet: saving it asks for one.
    document_.Load(imported, "");
    document_.SetChanged(true);
    ShowDocumentView();
    ShowControlSettings();
    UpdateTitle();
    NoteChange();
}

void frmElq::ExportTextCommand() {
    FileDialogRequest request = ProgramDialog("Export as text", "");
    request.filters = std::string(kTextFilesFilter) + ";;" + kAllFilesFilter;
    request.selectedFilter = kTextFilesFilter;
    const auto chosen = dialogs_->SaveFileName(request);
    if (!chosen || chosen->empty()) return;
    document_.StoreEditor(EditorText());
    std::string text;
    if (std::string error = lang::ProgramToText(document_.Document(), text); !error.empty()) {
        prompts_->ShowMessage(error, "");
        return;
    }
    const FileResult written = WriteFileSafely(WithDefaultExtension(*chosen, ".txt"), text);
    if (!written.ok) prompts_->ShowMessage(written.message, "");
}

// Selects the line of section that holds byte offset of its text, showing the section.
void frmElq::SelectLine(int section, size_t offset) {
    if (document_.Shown() != section) SelectSection(section);
    const std::string& text = document_.Document().SectionTexts[static_cast<size_t>(section)];
    int line = 0;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
    }
    editor_->selectLine(line + 1);
}

}  // namespace elq::ui
