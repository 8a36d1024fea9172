// The program document as the main window edits it: the section texts, which section the
// Editor shows, a caret position per section, ProgramChanged, ProgramPath and the name in the
// title. No widgets: the window hands in the Editor's text and caret and shows what comes back.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "lang/documents/program_document.h"

namespace elq {

// The Editor separates lines with LF, the document with CR LF.
std::string SectionFromEditor(const std::string& editorText);
std::string EditorFromSection(const std::string& sectionText);

class DocumentState {
  public:
    struct EditorView {
        std::string text;  // LF line ends, as the Editor shows it
        int caret = 0;
    };

    DocumentState() { NewProgram(); }

    // Empty sections, default controls, Main shown, carets 0, no path, not changed.
    void NewProgram();
    // Takes a document that was read from path: Main shown, carets 0, not changed.
    void Load(const lang::ProgramDocument& document, const std::string& path);

    // The Editor showed editorText with the caret at editorCaret; section newSection is to be
    // shown. Never changes ProgramChanged.
    EditorView SwitchSection(int newSection, const std::string& editorText, int editorCaret);
    // Brings the shown section's text up to date (before saving or running).
    void StoreEditor(const std::string& editorText);
    // What the Editor shows for the shown section.
    EditorView ShownView() const;
    int Shown() const { return shown_; }

    // Takes back a document that was kept for recovery: it comes back changed, with the path
    // and the title name it had.
    void Restore(const lang::ProgramDocument& document, const std::string& path,
                 const std::string& titleName);

    // Replaces a section's text (the compiler's re-indented form). Returns true when it differs.
    bool ReplaceSection(int section, const std::string& sectionText);

    const lang::ProgramDocument& Document() const { return document_; }
    lang::ControlSetting& Control(int control) {
        return document_.ControlSettings[static_cast<size_t>(control - 1)];
    }

    bool Changed() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }
    // True when the document, with editorText in the shown section, is what was last opened,
    // saved or started new: undoing back to it leaves nothing unsaved.
    bool MatchesSaved(const std::string& editorText) const;
    // Changed, with no file content to come back to (an import, a recovered copy).
    void ForgetSaved();
    const std::string& Path() const { return path_; }

    // A save to path: the path is kept, the document is no longer changed. The title shows
    // the file name (Save program, Open) or the name up to its first "." (Save program as).
    enum class TitleForm { kFileName, kFileTitle };
    void Saved(const std::string& path, TitleForm form);
    // "Elqworks - " and the file name, or "Elqworks - New program".
    std::string Title() const;
    // The name in the title; empty for a new program.
    const std::string& TitleName() const { return title_name_; }

  private:
    lang::ProgramDocument document_;
    std::array<int, lang::kSectionCount> carets_{};
    int shown_ = 0;
    bool changed_ = false;
    std::string path_;
    std::string title_name_;
    std::optional<lang::ProgramDocument> saved_;  // none when no file holds the document
};

}  // namespace elq
