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
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && !isReadOnly()) {
        const int column = textCursor().positionInBlock();
        insertPlainText(QString(kIndentStep - column % kIndentStep, u' '));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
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
