// The program editor: plain text in the bold monospace font, line numbers in a margin on the
// left, both scroll bars, no wrapping, ELQ syntax colouring.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

namespace elq::ui {

class ElqHighlighter;
class LineNumberArea;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit CodeEditor(QWidget* parent = nullptr);

    // Selects the whole of line (1-based), without its line end, and scrolls it into view:
    // how compile and run-time errors are shown. False, changing nothing, when there is no
    // such line.
    bool SelectLine(int line);
    // Puts text in place of the shown text as one undoable step that touches only the lines
    // that differ (a re-indent), keeping the caret on its line and column.
    void ReplaceKeepingPlace(const QString& text);
    // Width of the line number margin in pixels.
    int LineNumberAreaWidth() const;
    ElqHighlighter* highlighter() const { return highlighter_; }
    // Items added under the standard ones of the context menu (Find, Replace...).
    void SetExtraActions(const QList<QAction*>& actions) { extra_actions_ = actions; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    friend class LineNumberArea;
    void IndentSelection();
    void UnindentSelection();
    void BreakLineKeepingIndent();
    void SelectWholeLines(const QTextBlock& first, const QTextBlock& last);
    void PaintLineNumbers(QPaintEvent* event);
    void UpdateMargin();
    void ScrollLineNumbers(const QRect& rect, int dy);
    void KeepSelectionColours();

    LineNumberArea* line_numbers_ = nullptr;
    ElqHighlighter* highlighter_ = nullptr;
    QList<QAction*> extra_actions_;
};

}  // namespace elq::ui
