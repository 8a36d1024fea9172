#include "ui/main/status_line.h"

#include <QLabel>
#include <QStatusBar>

namespace elq::ui {

QString CaretText(int line, int column) {
    return QStringLiteral("Line %1, Col %2").arg(line).arg(column);
}

QString RunStateText(RunState state) {
    switch (state) {
        case RunState::kStopped:
            return QStringLiteral("Stopped");
        case RunState::kRunning:
            return QStringLiteral("Running");
        case RunState::kStandby:
            return QStringLiteral("Standby");
    }
    // A value outside the enumerators gives an empty text.
    return {};
}

// Parented to the bar, so this object and its labels are deleted along with the bar.
StatusLine::StatusLine(QStatusBar& bar)
    : QObject(&bar),
      bar_(bar),
      caret_(new QLabel(&bar)),
      run_state_(new QLabel(&bar)),
      changed_chains_(new QLabel(&bar)) {
    bar.setObjectName(QStringLiteral("statusBar"));
    caret_->setObjectName(QStringLiteral("statusCaret"));
    run_state_->setObjectName(QStringLiteral("statusRun"));
    // Wide enough for the longest text, so the fields do not jump as they change.
    caret_->setMinimumWidth(caret_->fontMetrics().horizontalAdvance(CaretText(99999, 999)));
    run_state_->setMinimumWidth(
        run_state_->fontMetrics().horizontalAdvance(RunStateText(RunState::kRunning)) + 8);
    changed_chains_->setObjectName(QStringLiteral("statusChains"));
    changed_chains_->hide();
    // Permanent widgets line up left to right in the order they are added: changed chains, then
    // caret, then run state.
    bar.addPermanentWidget(changed_chains_);
    bar.addPermanentWidget(caret_);
    bar.addPermanentWidget(run_state_);
    ShowCaret(1, 1);
    ShowRunState(RunState::kStopped);
}

void StatusLine::ShowCaret(int line, int column) {
    caret_->setText(CaretText(line, column));
}

void StatusLine::ShowRunState(RunState state) {
    run_state_->setText(RunStateText(state));
}

void StatusLine::ShowChangedChains(const QString& text) {
    changed_chains_->setText(text);
    // The field shows only while it has something to say.
    changed_chains_->setVisible(!text.isEmpty());
}

void StatusLine::ShowNote(const QString& note) {
    bar_.showMessage(note);
}

}  // namespace elq::ui
