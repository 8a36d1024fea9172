// The main window's status bar: notes on the left (a port that did not open), and on the right
// the editor's line and column and whether a program is running, in standby, or stopped.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace elq::ui {

enum class RunState { kStopped, kRunning, kStandby };

QString CaretText(int line, int column);  // both counted from 1
QString RunStateText(RunState state);

class StatusLine : public QObject {
    Q_OBJECT
  public:
    // Adds its fields to bar.
    explicit StatusLine(QStatusBar& bar);

    void ShowCaret(int line, int column);
    void ShowRunState(RunState state);
    // Stays until the next note.
    void ShowNote(const QString& note);
    // The chains with unsaved changes; empty hides the field.
    void ShowChangedChains(const QString& text);

    QLabel* CaretField() const { return caret_; }
    QLabel* RunStateField() const { return run_state_; }
    QLabel* ChangedChainsField() const { return changed_chains_; }

  private:
    QStatusBar& bar_;
    QLabel* caret_;
    QLabel* run_state_;
    QLabel* changed_chains_;
};

}  // namespace elq::ui
