// frmElq: the program document as the window shows it: sections in the Editor, the control
// settings, the title, and what the session asks the window to show.
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "ui/main/code_editor.h"
#include "ui/main/console_view.h"
#include "ui/main/control_panel.h"
#include "ui/main/folder_box.h"
#include "ui/main/frm_elq.h"
#include "ui/main/qt_text.h"

namespace elq::ui {

std::string frmElq::EditorText() const {
    return ToUtf8(editor_->toPlainText());
}

void frmElq::SelectSection(int section) {
    // Switching sections never marks the program changed.
    DocumentState& document = Document();
    const bool changed = document.Changed();
    document.SwitchSection(section, EditorText(), editor_->textCursor().position());
    ShowDocumentView();
    document.SetChanged(changed);
    if (editor_->isVisible() && editor_->isEnabled()) editor_->setFocus();
}

// Shows the shown section's text and caret in the Editor without marking the document changed.
void frmElq::ShowDocumentView() {
    const DocumentState::EditorView view = Document().ShownView();
    setting_editor_ = true;
    editor_->setPlainText(ToQString(view.text));
    setting_editor_ = false;
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(std::min(view.caret, editor_->document()->characterCount() - 1));
    editor_->setTextCursor(cursor);
    section_->setCurrentIndex(Document().Shown());
}

void frmElq::ShowControlSettings() {
    controls_->SetSettings(Document().Document().ControlSettings);
}

// "[*]" is where the desktop shows the unsaved marker.
void frmElq::UpdateTitle() {
    setWindowTitle(ToQString(Document().Title()) + QStringLiteral("[*]"));
    setWindowModified(Document().Changed());
    // The text as saved starts an undo step of its own, so that one undo comes back to it.
    if (!Document().Changed()) editor_->document()->setModified(false);
}

void frmElq::UpdateChanged() {
    Document().SetChanged(!Document().MatchesSaved(EditorText()));
    NoteChange();
}

void frmElq::ShowDocument() {
    ShowDocumentView();
    ShowControlSettings();
    UpdateTitle();
}

void frmElq::ShowTitle() {
    UpdateTitle();
}

void frmElq::ShowFolders() {
    folder_box_->ShowSelectedFolders();
}

void frmElq::ShowNote(const std::string& text) {
    FlushConsole();
    const QString shown = dialog_->toPlainText();
    const bool lineBegins = shown.isEmpty() || shown.endsWith('\n');
    dialog_->ShowChunk({false, (lineBegins ? "" : "\r\n") + text + "\r\n"});
}

void frmElq::RecoveryDueIn(int64_t ms) {
    recovery_timer_.start(static_cast<int>(ms));
}

// Selects the line of section that holds byte offset of its text, showing the section.
void frmElq::SelectLine(int section, size_t offset) {
    if (Document().Shown() != section) SelectSection(section);
    const std::string& text = Document().Document().SectionTexts[static_cast<size_t>(section)];
    int line = 0;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
    }
    editor_->SelectLine(line + 1);
}

}  // namespace elq::ui
