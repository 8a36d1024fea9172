// A line across the top of an editor window that says why something cannot be done there
// now (the chain is read-only while a program runs, nothing can sound), and what to do. Hidden
// while there is nothing to say.
#pragma once

#include <QLabel>

namespace elq::ui {

class NoteBanner : public QLabel {
  public:
    // top: where the line starts, under what must stay in reach (the window's buttons).
    explicit NoteBanner(QWidget* parent, int top = 0);

    // Shows text across the top of the parent; an empty text hides the line.
    void Say(const QString& text);
    // Follows the parent's width.
    void FitParent();

  private:
    int top_;
};

}  // namespace elq::ui
