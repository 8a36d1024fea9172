/*
 * Keeps the program being edited, section by section, along with a copy as last saved, a caret for
 * each section and the index of the section shown in the single editor. Section texts are stored
 * with CRLF line ends while the editor uses LF, so text passes between them through
 * SectionFromEditor and EditorFromSection. The shown section's current text lives in the editor
 * until StoreEditor or SwitchSection copies it back, which is why MatchesSaved takes the editor's
 * text for it. Load and Saved set the saved copy and the title; Restore and ForgetSaved drop the
 * saved copy, so the document counts as changed.
 */
#include "session/document_state.h"

#include "lang/runtime/file_walk.h"

namespace elq {

namespace {

std::string NameForTitle(const std::string& path, DocumentState::TitleForm form) {
    std::string name = lang::SplitPath(path).fileName;
    // The file title drops everything from the first dot: "my.song.elq" gives "my".
    if (form == DocumentState::TitleForm::kFileTitle) name = name.substr(0, name.find('.'));
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // Leading and trailing spaces are trimmed: "  a b  " gives "a b". A name of only spaces gives
    // empty, and Title then shows "New program".
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string SectionFromEditor(const std::string& editorText) {
    std::string text;
    text.reserve(editorText.size() + editorText.size() / 16);
    for (char c : editorText) {
        // Each LF gets a CR put before it, whatever comes before it: "a\nb" becomes "a\r\nb".
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

std::string EditorFromSection(const std::string& sectionText) {
    std::string text;
    text.reserve(sectionText.size());
    for (size_t i = 0; i < sectionText.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays, so "a\r\nb\rc" becomes
        // "a\nb\rc".
        const bool crBeforeLf =
            sectionText[i] == '\r' && i + 1 < sectionText.size() && sectionText[i + 1] == '\n';
        if (!crBeforeLf) text += sectionText[i];
    }
    return text;
}

void DocumentState::NewProgram() {
    Load(lang::NewProgramDocument(), "");
}

void DocumentState::Load(const lang::ProgramDocument& document, const std::string& path) {
    document_ = document;
    saved_ = document;
    carets_.fill(0);
    shown_ = 0;
    changed_ = false;
    path_ = path;
    title_name_ = NameForTitle(path, TitleForm::kFileName);
}

void DocumentState::Restore(const lang::ProgramDocument& document, const std::string& path,
                            const std::string& titleName) {
    Load(document, path);
    title_name_ = titleName;
    ForgetSaved();
}

bool DocumentState::MatchesSaved(const std::string& editorText) const {
    // With no saved copy (after Restore or ForgetSaved), nothing matches, so the document stays
    // changed.
    if (!saved_) return false;
    const size_t shown = static_cast<size_t>(shown_);
    if (saved_->SectionTexts[shown] != SectionFromEditor(editorText)) return false;
    for (size_t s = 0; s < document_.SectionTexts.size(); ++s) {
        if (s != shown && saved_->SectionTexts[s] != document_.SectionTexts[s]) return false;
    }
    return saved_->ControlSettings == document_.ControlSettings;
}

void DocumentState::ForgetSaved() {
    saved_.reset();
    changed_ = true;
}

DocumentState::EditorView DocumentState::SwitchSection(int newSection,
                                                       const std::string& editorText,
                                                       int editorCaret) {
    StoreEditor(editorText);
    // The editor's text and caret are stored for the old section before shown_ moves; otherwise
    // they would land in the new one.
    carets_[static_cast<size_t>(shown_)] = editorCaret;
    shown_ = newSection;
    return ShownView();
}

void DocumentState::StoreEditor(const std::string& editorText) {
    document_.SectionTexts[static_cast<size_t>(shown_)] = SectionFromEditor(editorText);
}

DocumentState::EditorView DocumentState::ShownView() const {
    const auto s = static_cast<size_t>(shown_);
    return {EditorFromSection(document_.SectionTexts[s]), carets_[s]};
}

bool DocumentState::ReplaceSection(int section, const std::string& sectionText) {
    std::string& text = document_.SectionTexts[static_cast<size_t>(section)];
    // Returns whether anything changed; an identical text leaves the document untouched. The text
    // is stored as given, without line-end conversion.
    if (text == sectionText) return false;
    text = sectionText;
    return true;
}

void DocumentState::Saved(const std::string& path, TitleForm form) {
    path_ = path;
    changed_ = false;
    // The saved copy is document_ as it stands now, so the shown section's editor text counts only
    // if StoreEditor ran first.
    saved_ = document_;
    title_name_ = NameForTitle(path, form);
}

std::string DocumentState::Title() const {
    return "Elqworks - " + (title_name_.empty() ? std::string("New program") : title_name_);
}

}  // namespace elq
