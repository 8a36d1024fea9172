// A bordered box of the event list (a row cell, the jump or division box) that reports presses
// and double-clicks to the window.
#pragma once

#include <QLabel>

namespace elq::ui {

class EventCell : public QLabel {
    Q_OBJECT
  public:
    explicit EventCell(QWidget* parent);

  signals:
    // modifiers: Shift and Ctrl select several rows.
    void pressed(Qt::KeyboardModifiers modifiers);
    void doubleClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace elq::ui
