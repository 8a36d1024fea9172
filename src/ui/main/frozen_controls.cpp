/*
 * Freeze disables a window's enabled direct children, except those kept, and fixes the window at
 * its current size, remembering what it disabled. Thaw enables exactly those again and lets the
 * window resize down to a minimum, so Thaw follows a Freeze.
 */
#include "ui/main/frozen_controls.h"

#include <QWidget>
#include <algorithm>

namespace elq::ui {

void FrozenControls::Freeze(QWidget& window, std::initializer_list<const QWidget*> keep) {
    window.setFixedSize(window.size());
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isEnabled() || std::find(keep.begin(), keep.end(), child) != keep.end())
            continue;
        child->setEnabled(false);
        disabled_.push_back(child);
    }
}

void FrozenControls::Thaw(QWidget& window, QSize minimum) {
    for (QWidget* child : disabled_)
        child->setEnabled(true);
    disabled_.clear();
    window.setMinimumSize(minimum);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace elq::ui
