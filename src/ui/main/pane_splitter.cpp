#include "ui/main/pane_splitter.h"

#include <QResizeEvent>
#include <numeric>

namespace elq::ui {

void PaneSplitter::SetFirstSize(int pixels) {
    pendingFirst_ = pixels;
    if (isVisible()) applyFirstSize();
}

void PaneSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    if (pendingFirst_ >= 0) applyFirstSize();
}

void PaneSplitter::applyFirstSize() {
    const QList<int> now = sizes();
    const int total = std::accumulate(now.begin(), now.end(), 0);
    if (now.size() != 2 || total <= 0) return;
    setSizes({pendingFirst_, std::max(1, total - pendingFirst_)});
    pendingFirst_ = -1;
}

}  // namespace elq::ui
