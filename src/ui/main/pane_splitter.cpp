/*
 * Holds a requested first-pane size in pending_first_ until the splitter is visible or next
 * resized, then applies it once and clears it.
 */
#include "ui/main/pane_splitter.h"

#include <QResizeEvent>
#include <numeric>

namespace elq::ui {

void PaneSplitter::SetFirstSize(int pixels) {
    pending_first_ = pixels;
    if (isVisible()) ApplyFirstSize();
}

void PaneSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    if (pending_first_ >= 0) ApplyFirstSize();
}

void PaneSplitter::ApplyFirstSize() {
    const QList<int> now = sizes();
    const int total = std::accumulate(now.begin(), now.end(), 0);
    if (now.size() != 2 || total <= 0) return;
    // The second pane gets the rest, at least one pixel, even when the first size exceeds the
    // total.
    setSizes({pending_first_, std::max(1, total - pending_first_)});
    pending_first_ = -1;
}

}  // namespace elq::ui
