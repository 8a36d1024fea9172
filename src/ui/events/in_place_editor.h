// The text editor laid over a cell of the event list. Enter and losing the focus commit,
// Escape abandons, and the navigation keys commit and then move in the list.
#pragma once

#include <QLineEdit>

namespace elq::ui {

class InPlaceEditor : public QLineEdit {
    Q_OBJECT
  public:
    explicit InPlaceEditor(QWidget* parent);

  signals:
    // cancelled: closed with Escape.
    void finished(bool cancelled);
    // Up, Down, Page Up or Page Down, after the edit was committed.
    void navigationKey(int key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

bool IsNavigationKey(int key);

}  // namespace elq::ui
