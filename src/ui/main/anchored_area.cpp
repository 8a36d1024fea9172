/*
 * Records each child's geometry when it is registered, so children must be placed first. On every
 * resize it rebuilds each child from that start rectangle plus the growth past the starting size.
 * With a start of 400x300 and the pane at 500x350, a growing child gains 100 in width and 50 in
 * height, and a bottom child moves down 50.
 */
#include "ui/main/anchored_area.h"

#include <QResizeEvent>
#include <algorithm>

namespace elq::ui {

AnchoredArea::AnchoredArea(QSize startSize, QWidget* parent)
    : QWidget(parent), start_size_(startSize) {}

void AnchoredArea::Grow(QWidget* child) {
    placed_.push_back({child, child->geometry(), Anchor::kGrow});
}

void AnchoredArea::KeepToBottom(QWidget* child) {
    placed_.push_back({child, child->geometry(), Anchor::kBottom});
}

// Below the starting size nothing shrinks: the pane clips what does not fit.
void AnchoredArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int wider = std::max(0, width() - start_size_.width());
    const int taller = std::max(0, height() - start_size_.height());
    for (const Placed& placed : placed_) {
        if (placed.anchor == Anchor::kGrow) {
            placed.child->setGeometry(placed.start.adjusted(0, 0, wider, taller));
        } else {
            placed.child->setGeometry(placed.start.translated(0, taller));
        }
    }
}

}  // namespace elq::ui
