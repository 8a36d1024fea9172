#include "ui/main/code_editor.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextBlock>
#include <memory>

#include "ui/main/elq_highlighter.h"
#include "ui/main/fonts.h"

namespace elq::ui {

namespace {

constexpr int kMarginPadding = 6;  // pixels beside the widest number
constexpr int kIndentStep = 2;     // the compiler indents blocks by two spaces

int LeadingSpaces(const QString& line) {
    int count = 0;
    while (count < line.size() && line[count] == u' ')
        ++count;
    return count;
}

// The first and last block a selection touches; a selection that ends at the start of a line
// leaves that line alone.
std::pair<QTextBlock, QTextBlock> SelectedBlocks(const QTextCursor& cursor) {
    QTextDocument* document = cursor.document();
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    QTextBlock last = document->findBlock(cursor.selectionEnd());
    if (last != first && cursor.selectionEnd() == last.position()) last = last.previous();
    return {first, last};
}

}  // namespace

// The margin beside the text; the editor paints it.
class LineNumberArea : public QWidget {
  public:
    explicit LineNumberArea(CodeEditor* editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_->LineNumberAreaWidth(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { editor_->PaintLineNumbers(event); }

  private:
    CodeEditor* editor_;
};

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent),
      line_numbers_(new LineNumberArea(this)),
      highlighter_(new ElqHighlighter(document())) {
    setFont(EditorFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    KeepSelectionColours();
    highlighter_->SetPalette(palette());
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::UpdateMargin);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::ScrollLineNumbers);
    UpdateMargin();
}

bool CodeEditor::SelectLine(int line) {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid()) return false;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    centerCursor();
    return true;
}

void CodeEditor::ReplaceKeepingPlace(const QString& text) {
    const QStringList lines = text.split(u'\n');
    const QTextCursor caret = textCursor();
    const int caretLine = caret.blockNumber();
    const int caretColumn = caret.positionInBlock();
    // An undo puts the caret back where the edit block began: where it was.
    QTextCursor edit = caret;
    edit.beginEditBlock();
    if (lines.size() != blockCount()) {
        edit.select(QTextCursor::Document);
        edit.insertText(text);
    } else {
        QTextBlock block = document()->firstBlock();
        for (const QString& line : lines) {
            if (block.text() != line) {
                edit.setPosition(block.position());
                edit.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                edit.insertText(line);
            }
            block = block.next();
        }
    }
    edit.endEditBlock();
    const QTextBlock line =
        document()->findBlockByNumber(std::min(caretLine, document()->blockCount() - 1));
    QTextCursor kept(line);
    kept.setPosition(line.position() + std::min(caretColumn, line.length() - 1));
    setTextCursor(kept);
}

int CodeEditor::LineNumberAreaWidth() const {
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
    return std::max(2, digits) * fontMetrics().horizontalAdvance(u'9') + 2 * kMarginPadding;
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    line_numbers_->setGeometry(area.left(), area.top(), LineNumberAreaWidth(), area.height());
}

// Tab indents with spaces: the language counts only spaces as blanks, so a tab character would
// silently glue two words together.
void CodeEditor::keyPressEvent(QKeyEvent* event) {
    // Alt with a key is a menu's mnemonic or nothing, never text ("Alt+F" must not type an
    // "f"); AltGr's characters arrive without the Alt modifier.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier) &&
        !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    // Tab and Shift+Tab belong to the text; Ctrl+Tab and Ctrl+Shift+Tab move the focus on.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && mods.testFlag(Qt::ControlModifier)) {
        // The text edit refuses to pass the focus while it takes tabs; the widget does not.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                    !mods.testFlag(Qt::ShiftModifier));
        return;
    }
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const bool shiftTab = event->key() == Qt::Key_Backtab ||
                          (event->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
    if (shiftTab) {
        UnindentSelection();
        return;
    }
    if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
        if (textCursor().hasSelection()) {
            IndentSelection();
        } else {
            const int column = textCursor().positionInBlock();
            insertPlainText(QString(kIndentStep - column % kIndentStep, u' '));
        }
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (mods | Qt::KeypadModifier) == Qt::KeypadModifier) {
        BreakLineKeepingIndent();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// The new line starts where the text of the line above starts (no further than the caret).
void CodeEditor::BreakLineKeepingIndent() {
    QTextCursor cursor = textCursor();
    const int indent = std::min(LeadingSpaces(cursor.block().text()), cursor.positionInBlock());
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("\n") + QString(indent, u' '));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CodeEditor::IndentSelection() {
    QTextCursor cursor = textCursor();
    const auto [first, last] = SelectedBlocks(cursor);
    QTextCursor edit = cursor;
    edit.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (!block.text().isEmpty()) {
            edit.setPosition(block.position());
            edit.insertText(QString(kIndentStep, u' '));
        }
        if (block == last) break;
    }
    edit.endEditBlock();
    SelectWholeLines(first, last);
}

void CodeEditor::UnindentSelection() {
    QTextCursor cursor = textCursor();
    const auto [first, last] = SelectedBlocks(cursor);
    const bool selected = cursor.hasSelection();
    QTextCursor edit = cursor;
    edit.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const int spaces = std::min(kIndentStep, LeadingSpaces(block.text()));
        if (spaces > 0) {
            edit.setPosition(block.position());
            edit.setPosition(block.position() + spaces, QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
        if (block == last) break;
    }
    edit.endEditBlock();
    if (selected) SelectWholeLines(first, last);
}

// After an indent or unindent the lines stay selected, so that Tab can be pressed again.
void CodeEditor::SelectWholeLines(const QTextBlock& first, const QTextBlock& last) {
    QTextCursor cursor(document());
    cursor.setPosition(first.position());
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CodeEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        line_numbers_->update();
    }
    if (event->type() == QEvent::PaletteChange) {
        // A new theme: the kept selection colours and the syntax colours follow it.
        const QPalette& colours = palette();
        if (colours.color(QPalette::Inactive, QPalette::Highlight) !=
            colours.color(QPalette::Active, QPalette::Highlight))
            KeepSelectionColours();
        highlighter_->SetPalette(palette());
    }
}

void CodeEditor::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (!extra_actions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(extra_actions_);
    }
    menu->exec(event->globalPos());
}

void CodeEditor::UpdateMargin() {
    setViewportMargins(LineNumberAreaWidth(), 0, 0, 0);
}

void CodeEditor::ScrollLineNumbers(const QRect& rect, int dy) {
    if (dy != 0) {
        line_numbers_->scroll(0, dy);
    } else {
        line_numbers_->update(0, rect.y(), line_numbers_->width(), rect.height());
    }
    if (rect.contains(viewport()->rect())) UpdateMargin();
}

// An error line stays plainly marked while the focus is elsewhere (on the console, a button).
void CodeEditor::KeepSelectionColours() {
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
}

void CodeEditor::PaintLineNumbers(QPaintEvent* event) {
    QPainter painter(line_numbers_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::PlaceholderText));
    painter.setFont(font());
    const int width = line_numbers_->width() - kMarginPadding;
    const int lineHeight = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.drawText(0, top, width, lineHeight, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

}  // namespace elq::ui
