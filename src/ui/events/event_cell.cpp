/*
 * A bold, centred, boxed label that turns left-button presses and double-clicks into the pressed
 * and doubleClicked signals, passing on the press's keyboard modifiers.
 */
#include "ui/events/event_cell.h"

#include <QMouseEvent>

namespace elq::ui {

EventCell::EventCell(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::Box);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void EventCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit pressed(event->modifiers());
    // Every press is accepted, any button included, so none reaches the parent widget.
    event->accept();
}

void EventCell::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked();
    event->accept();
}

}  // namespace elq::ui

#include "moc_event_cell.cpp"
