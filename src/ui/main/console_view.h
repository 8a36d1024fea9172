// The output console, `Dialog`: shows what the compiler and the program write, wrapping long
// lines; takes the user's typing only while an INPUT waits, after its prompt, and hands the
// reply to it when Enter is pressed.
// It keeps at most the console's 10001 characters; while the program holds the keys in
// standby it passes the focus on (the window decides where).
#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>

#include "ui/main/console_buffer.h"

namespace elq::ui {

class ConsoleView : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit ConsoleView(QWidget* parent = nullptr);

    // Shows a chunk of console text (CR LF line ends) at the end, keeping the bound, with the
    // caret at the end so that the end stays in view.
    void ShowChunk(const ConsoleBuffer::Chunk& chunk);
    // An INPUT waits: the reply is what gets typed after the current end.
    void BeginInput();
    void EndInput();
    bool WaitingForInput() const { return waiting_; }
    // Adds text to the end of the last line shown.
    void ExtendLastLine(const QString& text);

    // Asked when the console gets the focus: true passes it on (standby holds the keys).
    void SetFocusPassing(std::function<bool()> passes) { passes_focus_ = std::move(passes); }

  signals:
    // Enter was pressed while INPUT waited; reply is the text typed after the prompt.
    void replyEntered(const QString& reply);
    // The console handed the focus on.
    void focusPassed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void KeepBound();
    void MoveCaretToEnd();
    // Typing goes to the reply only: a caret before the prompt's end moves to the end, and
    // nothing before the reply is erased.
    bool KeepTypingInReply(QKeyEvent* event);

    bool waiting_ = false;
    int input_start_ = 0;
    std::function<bool()> passes_focus_;
};

}  // namespace elq::ui
