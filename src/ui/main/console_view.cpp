/*
 * Shows console output in a read-only, wrapping text widget and makes it editable while an INPUT
 * waits. ShowChunk and ExtendLastLine append at the end and call KeepBound, which trims the head
 * once the text passes kMaxLength. BeginInput records input_start_, where the reply begins;
 * keyPressEvent and KeepTypingInReply keep edits after it until Enter emits replyEntered.
 * ExtendLastLine and KeepBound shift input_start_ when they change text before it.
 */
#include "ui/main/console_view.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "lang/runtime/console.h"
#include "ui/main/qt_text.h"

namespace elq::ui {

namespace {

// The widget keeps LF line ends; a CR of the console's CR LF has nothing to show.
QString ShownText(const std::string& text) {
    QString shown = ToQString(text);
    shown.remove(QChar('\r'));
    return shown;
}

}  // namespace

ConsoleView::ConsoleView(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
    setReadOnly(true);
    // Read-only, it still shows the caret and lets the keyboard select and copy.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void ConsoleView::ShowChunk(const ConsoleBuffer::Chunk& chunk) {
    // A cleared chunk empties the widget first, so the shown text matches what the buffer kept.
    if (chunk.cleared) clear();
    if (!chunk.text.empty()) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(ShownText(chunk.text));
        KeepBound();
    }
    MoveCaretToEnd();
}

void ConsoleView::BeginInput() {
    waiting_ = true;
    setReadOnly(false);
    MoveCaretToEnd();
    // The caret is at the end, so input_start_ is the current length: everything typed after it is
    // the reply.
    input_start_ = textCursor().position();
}

void ConsoleView::EndInput() {
    waiting_ = false;
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void ConsoleView::ExtendLastLine(const QString& text) {
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // When the text ends with a line break the last block is empty, and the text goes onto the
    // line before it: "Ready" plus line break, extended by "!", gives "Ready!" plus line break.
    if (end.block().text().isEmpty() && end.block().previous().isValid()) {
        end.movePosition(QTextCursor::PreviousBlock);
        end.movePosition(QTextCursor::EndOfBlock);
    }
    end.insertText(text);
    // end.position() is where the inserted text ends; at or before input_start_ means it went in
    // before the reply, so the reply's start moves by its length.
    if (waiting_ && end.position() <= input_start_) input_start_ += static_cast<int>(text.size());
    KeepBound();
    MoveCaretToEnd();
}

void ConsoleView::KeepBound() {
    const int length = document()->characterCount() - 1;  // without the final separator
    const int kept = static_cast<int>(lang::Console::kKeptLength);
    // Nothing is removed until the length passes kMaxLength; then the head is cut so that kKept
    // characters remain.
    if (length <= static_cast<int>(lang::Console::kMaxLength)) return;
    QTextCursor head(document());
    // Anchored at 0, the cursor selects the first length - kept characters.
    head.setPosition(length - kept, QTextCursor::KeepAnchor);
    head.removeSelectedText();
    // The reply's start moves back by the removed count, held at 0 if the cut reached into the
    // reply.
    input_start_ = std::max(0, input_start_ - (length - kept));
}

void ConsoleView::MoveCaretToEnd() {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool ConsoleView::KeepTypingInReply(QKeyEvent* event) {
    QTextCursor cursor = textCursor();
    const bool erases = event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Cut) ||
                        event->matches(QKeySequence::DeleteStartOfWord);
    const int start = std::min(cursor.selectionStart(), cursor.position());
    // With no selection, a backward erase at or before the reply's start would remove prompt text,
    // so the key is dropped.
    if (erases && !cursor.hasSelection() && start <= input_start_) return false;
    const bool types = !event->text().isEmpty() || event->matches(QKeySequence::Paste);
    // Typing, pasting or erasing with the caret or selection starting before the reply first moves
    // the caret to the end, dropping the selection, so the edit lands in the reply; arrows and
    // other keys move freely.
    if ((types || erases || event->key() == Qt::Key_Delete) && start < input_start_) {
        MoveCaretToEnd();
    }
    return true;
}

void ConsoleView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!waiting_) {
        QPlainTextEdit::keyPressEvent(event);  // read-only: moving and copying only
        return;
    }
    if (!enter) {
        if (KeepTypingInReply(event)) QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The reply is read before the line break goes in, as the console inserts it.
    QTextCursor reply(document());
    // Clamped so setPosition never gets a position past the document's end.
    reply.setPosition(std::min(input_start_, document()->characterCount() - 1));
    reply.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // Read before the Enter key goes in, so the reply holds no line break.
    const QString text = reply.selectedText();
    MoveCaretToEnd();
    QPlainTextEdit::keyPressEvent(event);
    // Keys are no longer filtered from here; EndInput makes the widget read-only again.
    waiting_ = false;
    emit replyEntered(text);
}

void ConsoleView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // Without a callback the focus stays here.
    if (passes_focus_ && passes_focus_()) emit focusPassed();
}

}  // namespace elq::ui
