// The controls of a read-only editor: disabled while another thread owns the chain, and the
// window held at its size, since a larger view would read the chain.
#pragma once

#include <QSize>
#include <initializer_list>
#include <vector>

class QWidget;

namespace elq::ui {

class FrozenControls {
  public:
    // Disables the enabled direct children of window except those kept; fixes its size.
    void Freeze(QWidget& window, std::initializer_list<const QWidget*> keep);
    // Enables what Freeze disabled; the window grows and shrinks again down to minimum.
    void Thaw(QWidget& window, QSize minimum);

  private:
    std::vector<QWidget*> disabled_;
};

}  // namespace elq::ui
