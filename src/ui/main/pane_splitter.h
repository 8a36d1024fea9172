// A splitter that is told the size of its first pane before it has a size of its own: QSplitter
// would scale sizes set early to the size it gets later; this one gives the first pane exactly
// the pixels asked for as soon as it is laid out, and the rest to the second.
#pragma once

#include <QSplitter>

namespace elq::ui {

class PaneSplitter : public QSplitter {
  public:
    using QSplitter::QSplitter;

    void SetFirstSize(int pixels);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ApplyFirstSize();

    int pending_first_ = -1;
};

}  // namespace elq::ui
