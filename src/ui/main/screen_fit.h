// Keeping a window's frame on the screen it opens on, so that its title bar and edges can be
// reached at any scale.
#pragma once

#include <QRect>

class QWidget;

namespace elq::ui {

// The frame made no larger than the area and moved inside it; an empty area changes nothing.
QRect FitInside(const QRect& frame, const QRect& area);

// The screen's free area (without panels) where the frame lies, else the window's own screen's.
QRect AvailableAreaFor(const QWidget& window, const QRect& frame);

}  // namespace elq::ui
