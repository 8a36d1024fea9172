/*
 * Turns keys into the finished and navigationKey signals and passes every other key on to the line
 * edit. A navigation key emits finished(false) first, so the owner commits before it moves. Losing
 * the focus also commits, unless a popup took it or the editor is already hidden.
 */
#include "ui/events/in_place_editor.h"

#include <QKeyEvent>

namespace elq::ui {

bool IsNavigationKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

InPlaceEditor::InPlaceEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    hide();
}

void InPlaceEditor::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit finished(false);
    } else if (key == Qt::Key_Escape) {
        emit finished(true);
    } else if (IsNavigationKey(key)) {
        emit finished(false);
        emit navigationKey(key);
    } else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Handled keys are accepted so they do not reach the parent window.
    event->accept();
}

void InPlaceEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup (the line edit's own menu) takes the focus only for a moment.
    if (isVisible() && event->reason() != Qt::PopupFocusReason) emit finished(false);
}

}  // namespace elq::ui

#include "moc_in_place_editor.cpp"
